// The main window's output folder: the folder at start, the picker that stores at once, "Open",
// and the two links.

#include <gtest/gtest.h>

#include "platform/file_names.h"
#include "settings/output_folder.h"
#include "settings/preferences.h"
#include "settings/registry_functions.h"
#include "tests/window/main_window_fixture.h"
#include "window/links.h"

namespace tb::test {
namespace {

using Texts = std::vector<std::string>;

// "/" on POSIX systems and "\" on Windows, so that the expected texts hold on both.
const std::string kDelimiter = PathToUtf8(std::filesystem::path("/").make_preferred());

class MainWindowFolderTest : public MainWindowFixture {};

// What is stored and what exists before the window is made.
struct FolderAtStart {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  bool stored;
  bool storedFolderExists;
  bool videosFolderExists;
};

// GoogleTest finds this by its name and parameter, and shows the case's name in a failure instead
// of the struct's bytes.
void PrintTo(const FolderAtStart& sample, std::ostream* out) {
  *out << sample.name;
}

class OutputFolderAtStartTest : public MainWindowFolderTest,
                                public testing::WithParamInterface<FolderAtStart> {};

TEST_P(OutputFolderAtStartTest, IsTheStoredFolderIfItExistsElseTheVideosFolderCreatedIfMissing) {
  const FolderAtStart& sample = GetParam();
  if (sample.videosFolderExists) std::filesystem::create_directories(VideosFolder());
  // Stored as picked, but the box takes it unchanged, delimiter or not.
  const std::string picked = PathOf("picked");
  // Independent of what is stored, so a case can have a stored text whose folder is missing.
  // Everything has to be in place before Start, which reads the store and looks at the disk.
  if (sample.storedFolderExists) std::filesystem::create_directories(Utf8ToPath(picked));
  if (sample.stored) store.SetText("edOutputDir", picked);

  Window().Start();
  const bool useStored = sample.stored && sample.storedFolderExists;
  EXPECT_EQ(view.outputFolder, useStored ? picked : PathToUtf8(VideosFolder()));
  // The videos folder is there afterwards if it was there before or if it was needed. With
  // StoredFolder (true, true, false) the stored folder is used and no videos folder may appear;
  // with StoredButMissingVideosCreated (true, false, false) Start must have made it.
  EXPECT_EQ(std::filesystem::is_directory(VideosFolder()), sample.videosFolderExists || !useStored);
  EXPECT_TRUE(store.writes.empty());  // the stored text stays until the next pick
  EXPECT_TRUE(view.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFolderAtStartTest,
    testing::Values(FolderAtStart{"StoredFolder", true, true, false},
                    FolderAtStart{"StoredButMissing", true, false, true},
                    FolderAtStart{"StoredButMissingVideosCreated", true, false, false},
                    FolderAtStart{"NothingStoredVideosCreated", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowFolderTest, WithoutAVideosFolderTheBoxStaysEmpty) {
  // Hides the fixture's system of the same name. Nothing is stored and the videos folder is an
  // empty path, so there is no folder to fall back on and the result is an empty text.
  System system;
  EXPECT_EQ(settings::OutputFolderAtStart(store, system, {}), "");
}

TEST_F(MainWindowFolderTest, AStoreErrorAtStartIsShownAndLeavesTheBoxEmpty) {
  // Two different errors in turn: first the read itself fails, then it works but finds a number.
  // The reads must work again before the second Start, or the first error would only be repeated.
  store.failReads = true;
  Window().Start();
  store.failReads = false;
  store.SetNumber("edOutputDir", 1);  // a number where a text belongs
  Window().Start();
  EXPECT_EQ(view.errors, Texts({"Tesselbrook: Failed to get data for 'edOutputDir'",
                                "Tesselbrook: Invalid data type for 'edOutputDir'"}));
  EXPECT_EQ(view.outputFolder, "");
  // An error does not count as nothing stored: there is no fallback, so the videos folder is not
  // created either.
  EXPECT_FALSE(std::filesystem::exists(VideosFolder()));
  // The command-line program meets the same error and reports it itself.
  EXPECT_THROW(settings::OutputFolderAtStart(store, system, VideosFolder()),
               settings::RegistryError);
}

TEST_F(MainWindowFolderTest, APickedFolderIsStoredAtOnceWithADelimiterAndACancelChangesNothing) {
  view.outputFolder = "typed";
  // No folder has been queued in the view, which stands for a cancelled picker.
  Window().PickOutputFolder();  // cancelled
  EXPECT_EQ(view.outputFolder, "typed");
  EXPECT_TRUE(store.writes.empty());

  // One pick without the delimiter and one with it: the first gains it, the second must not get
  // another.
  view.chosenFolders = {"/media/films", "/media/series" + kDelimiter};
  Window().PickOutputFolder();
  EXPECT_EQ(view.outputFolder, "/media/films" + kDelimiter);
  Window().PickOutputFolder();
  EXPECT_EQ(view.outputFolder, "/media/series" + kDelimiter);
  EXPECT_EQ(store.writes, Texts({"edOutputDir=/media/films" + kDelimiter,
                                 "edOutputDir=/media/series" + kDelimiter}));
  // Three, because the cancelled picker was shown as well.
  EXPECT_EQ(view.folderPickerTitles, Texts(3, "Select a folder"));
}

TEST_F(MainWindowFolderTest, AStoreThatCannotBeWrittenIsShownAndTheBoxKeepsThePick) {
  store.failingWrites = {"edOutputDir"};
  view.chosenFolders = {"/media/films"};
  Window().PickOutputFolder();
  EXPECT_EQ(view.outputFolder, "/media/films" + kDelimiter);
  // No full stop after a closing quote, whose code is below 46.
  EXPECT_EQ(view.errors, Texts({"Tesselbrook: Failed to set data for 'edOutputDir'"}));
}

TEST_F(MainWindowFolderTest, OpenOpensAnExistingFolderIgnoresAMissingOneAndReportsNoFileManager) {
  view.outputFolder = PathToUtf8(files.Path());
  Window().OpenOutputFolder();
  view.outputFolder = PathOf("missing");
  Window().OpenOutputFolder();
  view.outputFolder = "";
  Window().OpenOutputFolder();
  // Three calls but one folder opened: the missing folder and the empty text are passed over
  // without an error.
  EXPECT_EQ(view.opened, Texts({PathToUtf8(files.Path())}));
  EXPECT_TRUE(view.errors.empty());

  // The folder has to exist here, since a missing one is ignored before a file manager matters.
  view.shellOpens = false;
  view.outputFolder = PathToUtf8(files.Path());
  Window().OpenOutputFolder();
  EXPECT_EQ(view.errors,
            Texts({"Tesselbrook: Cannot open the folder \"" + PathToUtf8(files.Path()) +
                   "\": no file manager could be started."}));
}

TEST_F(MainWindowFolderTest, TheLinksOpenTheMakersPagesAndABrowserThatFailsIsNotReported) {
  Window().OpenWebsite();
  Window().OpenSocialPage();
  EXPECT_EQ(view.opened, Texts({window::kWebsiteAddress, window::kSocialPageAddress}));
  view.shellOpens = false;
  Window().OpenWebsite();
  EXPECT_TRUE(view.errors.empty());
}

}  // namespace
}  // namespace tb::test
