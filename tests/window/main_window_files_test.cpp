// The main window's file list: Add with its duplicates, sizes and icons, drops and the files named
// on the command line, Remove of a scattered selection, and Clear All with the growing icon list.

#include <gtest/gtest.h>

#include "engine/conversion_run.h"
#include "platform/file_names.h"
#include "tests/window/main_window_fixture.h"

namespace tb::test {
namespace {

using Texts = std::vector<std::string>;

// Whether the system keeps a name's bytes as they are (where names need not be UTF-8).
bool NameBytesSurvive(const std::string& name) {
  try {
    return PathToUtf8(Utf8ToPath(name)) == name;
  } catch (const std::exception&) {
    return false;
  }
}

class MainWindowFilesTest : public MainWindowFixture {
 protected:
  void Add(const Texts& files) {
    view.chosenFiles.push_back(files);
    Window().ChooseFilesToAdd();
  }
  // The rules' rows must be the ones the window shows.
  void ExpectShownAsKept() {
    ASSERT_EQ(Window().Rows().Count(), static_cast<int>(view.rows.size()));
    for (int row = 0; row < Window().Rows().Count(); ++row) {
      EXPECT_EQ(Window().Rows().At(row).source, view.rows[row].source) << row;
      EXPECT_EQ(Window().Rows().At(row).imageIndex, view.rows[row].imageIndex) << row;
    }
  }
};

TEST_F(MainWindowFilesTest, AddSkipsListedPathsAndAppendsTheRestInTheDialogsOrder) {
  const std::string clip = File("clip.avi", 8);
  Add({clip});
  const std::string movie = File("movie.mkv", 18);
  const std::string longer = File("clip.avi.mov");  // begins with a listed path: not the same
  const std::string other = File("other.webm");
  Add({movie, clip, longer, movie, other});

  EXPECT_EQ(view.Captions(), Texts({clip, movie, longer, other}));
  EXPECT_EQ(view.Statuses(), Texts(4, "Ready..."));
  EXPECT_EQ(view.ImageIndexes(), std::vector<int>({0, 1, 2, 3}));
  EXPECT_EQ(view.iconFiles, Texts({clip, movie, longer, other}));  // only new rows get one
  EXPECT_EQ(view.rows[0].sizeText, "8 bytes");
  EXPECT_EQ(view.rows[1].sizeText, "18 bytes");
  ExpectShownAsKept();

  Add({});  // cancelled
  EXPECT_EQ(view.rows.size(), 4u);
  EXPECT_EQ(view.iconFiles.size(), 4u);
}

TEST_F(MainWindowFilesTest, NamesThatDifferInLetterCaseAreTwoFilesWhereTheSystemKeepsTwo) {
  const std::string upper = File("CLIP_A.mp4");
  const std::string lower = File("clip_a.mp4");
  // Where names ignore letter case (Windows) the second write went into the first file.
  const auto entries = std::distance(std::filesystem::directory_iterator(files.Path()),
                                     std::filesystem::directory_iterator());
  Window().FilesDropped(Paths({upper, lower}));
  Add({lower, upper});
  EXPECT_EQ(view.rows.size(), static_cast<std::size_t>(entries));
  EXPECT_EQ(view.rows[0].source, Utf8ToPath(upper));
}

TEST_F(MainWindowFilesTest, SizeTextsCarryTheUsersDecimalSeparator) {
  MakeWindow("\xd9\xab");  // the Arabic decimal separator, two bytes in UTF-8
  Add({File("a.avi", 1536), File("b.avi", 0), PathOf("vanished.avi")});
  EXPECT_EQ(view.rows[0].sizeText,
            "1\xd9\xab"
            "5 KB");
  EXPECT_EQ(view.rows[1].sizeText, " bytes");
  EXPECT_EQ(view.rows[2].sizeText, "-1 bytes");
}

TEST_F(MainWindowFilesTest, ADropAddsOnlyVideoFilesAndTheVideoFilesInsideDroppedFolders) {
  const std::string listed = File("listed.avi");
  Add({listed});
  for (const char* name : {"season/b.MKV", "season/a.mp4", "season/notes.txt",
                           "season/extras/c.ogv", "season/cover.jpg"}) {
    File(name);
  }
  const std::string single = File("single.MOV", 2048);
  const std::string notes = File("notes.txt");

  Window().FilesDropped(Paths({listed, notes, single, PathOf("season")}));
  EXPECT_EQ(view.Captions(), Texts({listed, single, PathOf("season/a.mp4"), PathOf("season/b.MKV"),
                                    PathOf("season/extras/c.ogv")}));
  EXPECT_EQ(view.rows[1].sizeText, "2 KB");
  EXPECT_EQ(view.rows[1].status, "Ready...");

  // Nothing that is no video file is added, not even its icon.
  Window().FilesDropped(Paths({notes, PathOf("season/cover.jpg")}));
  EXPECT_EQ(view.rows.size(), 5u);
  EXPECT_EQ(view.iconFiles.size(), 5u);

  // While Add is disabled (a batch runs), nothing can be dropped.
  Window().SetButtonEnabled(RunButton::AddFiles, false);
  EXPECT_FALSE(Window().AcceptsDrops());
  Window().FilesDropped(Paths({File("late.avi")}));
  EXPECT_EQ(view.rows.size(), 5u);
}

TEST_F(MainWindowFilesTest, FilesNamedOnTheCommandLineAreAddedByTheirFullPathsAsDroppedOnes) {
  const std::string clip = File("clip.avi");
  File("folder/inside.mkv");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(files.Path());
  Window().CommandLineFiles(Paths(
      {"clip.avi", "notes.txt", clip, PathToUtf8(std::filesystem::path("folder/../folder"))}));
  // Made absolute as the system makes paths absolute, never shortened as text beyond that: on
  // POSIX systems ".." is left for the system to resolve, through any link on the way; Windows
  // resolves it as it makes the path absolute.
  const std::filesystem::path folder =
      std::filesystem::absolute(std::filesystem::path("folder/../folder"));
  std::filesystem::current_path(before);
  EXPECT_EQ(view.Captions(), Texts({clip, PathToUtf8(folder / "inside.mkv")}));

  Window().CommandLineFiles({});
  EXPECT_EQ(view.rows.size(), 2u);
}

// What phones, stores and camcorders write is taken by each way in, as the other kinds are.
TEST_F(MainWindowFilesTest, PhoneStoreAndCamcorderKindsComeInByADropAFolderAndTheCommandLine) {
  Texts dropped, inFolder, named;
  for (const std::string name : {"a.m4v", "b.ts", "c.MTS", "d.m2ts", "e.3g2"}) {
    dropped.push_back(File("dropped/" + name));
    inFolder.push_back(File("folder/" + name));
    named.push_back(File("named/" + name));
  }
  Window().FilesDropped(Paths(dropped));
  Window().FilesDropped(Paths({PathOf("folder")}));
  Window().CommandLineFiles(Paths(named));

  Texts expected = dropped;
  expected.insert(expected.end(), inFolder.begin(), inFolder.end());
  expected.insert(expected.end(), named.begin(), named.end());
  EXPECT_EQ(view.Captions(), expected);
}

TEST_F(MainWindowFilesTest, ANameThatIsNotUtf8KeepsItsBytes) {
  const std::string name = "caf\xe9.avi";  // Latin-1, as an old archive may have it
  if (!NameBytesSurvive(name)) GTEST_SKIP() << "this system's file names are Unicode";
  const std::string file = File(name, 3);
  Window().CommandLineFiles(Paths({file}));
  Window().FilesDropped(Paths({PathOf("")}));
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(Window().Rows().At(0).source, Utf8ToPath(file));
  EXPECT_EQ(view.rows[0].sizeText, "3 bytes");
}

TEST_F(MainWindowFilesTest, RemoveTakesExactlyTheSelectedRowsAndTheOthersKeepTheirIcons) {
  Texts all;
  for (const char* name : {"0.avi", "1.avi", "2.avi", "3.avi", "4.avi", "5.avi"}) {
    all.push_back(File(name));
  }
  Add(all);
  Window().RemoveSelected();  // nothing selected
  EXPECT_EQ(view.Captions(), all);

  // Scattered, in any order, with a run of neighbours.
  view.selected = {4, 1, 2};
  Window().RemoveSelected();
  EXPECT_EQ(view.Captions(), Texts({all[0], all[3], all[5]}));
  EXPECT_EQ(view.ImageIndexes(), std::vector<int>({0, 3, 5}));
  EXPECT_EQ(view.iconFiles.size(), 6u);
  ExpectShownAsKept();

  // A removed path can be added again, with an icon of its own.
  view.selected.clear();
  Add({all[1]});
  EXPECT_EQ(view.rows.back().source, Utf8ToPath(all[1]));
  EXPECT_EQ(view.rows.back().imageIndex, 6);
}

TEST_F(MainWindowFilesTest, ClearAllEmptiesTheListAndLaterFilesGetNewIcons) {
  Window().ClearAll();  // an empty list stays as it is
  EXPECT_EQ(view.clears, 0);
  const std::string a = File("a.avi");
  Add({a, File("b.avi")});
  Window().ClearAll();
  EXPECT_EQ(view.clears, 1);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(Window().Rows().Count(), 0);
  Add({a});
  EXPECT_EQ(view.ImageIndexes(), std::vector<int>({2}));
  EXPECT_EQ(view.iconFiles.size(), 3u);
}

}  // namespace
}  // namespace tb::test
