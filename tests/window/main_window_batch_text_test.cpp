// What the window tells of a batch: the bar's text beside the bar, the summary once it has ended,
// and where the file dialog and the folder picker open.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/file_names.h"
#include "settings/files_at_once.h"
#include "tests/window/main_window_fixture.h"

namespace tb::test {
namespace {

using MainWindowBatchTextTest = MainWindowFixture;

// Checks put this on both sides of a part, so that "file 1 of 2" has to be a whole part of the
// text.
constexpr const char* kDot = " \u00b7 ";

// Ten seconds of video, encoded in steps the window sees one by one.
const std::string kSteppedScript =
    "say   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
    "progress 2\nsleep 60\nprogress 5\nsleep 60\nprogress 8\nsleep 60\noutput 6000\n";

int PercentOf(const window::ProgressBarState& bar) {
  // Multiplied before dividing, as 8 / 10 in whole numbers would be 0: 8 of 10 gives 80. A bar
  // that shows no percentage is expected to read 0%.
  return bar.showsPercentage ? bar.position * 100 / bar.maximum : 0;
}

TEST_F(MainWindowBatchTextTest, TheBarsTextLeadsWithTheBarsOwnPercentAndNeverSaysFileZero) {
  // The pauses between the steps give the window time to show 2, 5 and 8 of the 10 seconds as
  // separate states.
  encoder.Script(kSteppedScript);
  Window().AddFiles(Paths({encoder.Source("a.avi"), encoder.Source("b.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  ConvertAndWait();

  bool sawFirst = false;
  bool sawSecond = false;
  bool sawBarBehindTheBatch = false;
  // The last text is the summary.
  for (std::size_t at = 0; at + 1 < view.batchTexts.size(); ++at) {
    const std::string& text = view.batchTexts[at];
    // Empty texts clear the place beside the bar and have no percent to compare.
    if (text.empty()) continue;
    SCOPED_TRACE(text);
    // The view stores its bar at the moment a text arrives, so this holds only if the bar is
    // updated before the text that describes it.
    EXPECT_TRUE(text.starts_with(std::to_string(PercentOf(view.barsAtTexts[at])) + "%" + kDot));
    EXPECT_EQ(text.find("file 0"), std::string::npos);
    EXPECT_TRUE(text.ends_with("estimating\u2026") || text.ends_with(" left in all"));
    // Gathered over all texts, since which steps the window catches depends on timing; each file
    // has to turn up at least once.
    sawFirst |= text.find(std::string(kDot) + "file 1 of 2" + kDot) != std::string::npos;
    sawSecond |= text.find(std::string(kDot) + "file 2 of 2" + kDot) != std::string::npos;
    // The first file's bar runs well ahead of the batch's half.
    sawBarBehindTheBatch |= text.starts_with("80%" + std::string(kDot) + "file 1 of 2");
  }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawSecond);
  EXPECT_TRUE(sawBarBehindTheBatch);
  // Whatever the title showed during the batch, the plain caption is back at the end.
  EXPECT_EQ(view.title, window::kMainWindowCaption);
}

TEST_F(MainWindowBatchTextTest, WithSeveralFilesAtOnceTheBarShowsTheWholeBatch) {
  store.SetNumber("FilesAtOnce", 2);
  if (settings::ProcessorCount() < 2) GTEST_SKIP() << "one processor converts one file at a time";
  encoder.Script(kSteppedScript);
  Window().AddFiles(
      Paths({encoder.Source("a.avi"), encoder.Source("b.avi"), encoder.Source("c.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  std::vector<std::string> titles;
  // Looks at the window while the batch is still running; the bar's scale must be 100 then, not
  // the length of one file.
  ConvertAndWait([&] {
    titles.push_back(view.title);
    EXPECT_EQ(view.progress.maximum, 100);
  });

  // Written as at + 1 so that an empty list gives no round; size() - 1 would wrap round to a huge
  // number.
  for (std::size_t at = 0; at + 1 < view.batchTexts.size(); ++at) {
    const std::string& text = view.batchTexts[at];
    if (text.empty()) continue;
    SCOPED_TRACE(text);
    EXPECT_EQ(view.barsAtTexts[at].maximum, 100);
    EXPECT_TRUE(text.starts_with(std::to_string(view.barsAtTexts[at].position) + "%" + kDot));
    EXPECT_EQ(text.find("file 0"), std::string::npos);
  }
  for (const std::string& title : titles) EXPECT_TRUE(title.ends_with("Tesselbrook v1.0"));
  // Three files with two at once: the third has to wait for a free place and must still be
  // converted.
  EXPECT_EQ(view.Statuses(), std::vector<std::string>(3, "Converted"));
}

TEST_F(MainWindowBatchTextTest, TheSummaryCountsTheOutcomesAndTakesTheBatchsWallTime) {
  encoder.Script(test::SuccessfulScript());
  const std::string missing = PathOf("missing.avi");
  Window().AddFiles(Paths({encoder.Source("a.avi"), missing, encoder.Source("b.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  system.SetWindowNow(5000);
  Window().Convert();
  // The clock moves after the start and before the end is handled: 765000 - 5000 = 760000 ms,
  // which is 760 s or 12 min 40 s. The real time the encoder takes doesn't count.
  system.SetWindowNow(5000 + 760000);
  WaitForBatch();
  // Outcomes that didn't occur are left out: no "0 stopped" here, and no "0 converted" in the
  // second summary.
  EXPECT_EQ(view.batchTexts.back(), "2 converted \u00b7 1 failed \u00b7 12 min 40 s");
  EXPECT_EQ(view.title, window::kMainWindowCaption);

  // A stopped row, and the rows the batch never reached.
  encoder.Script("say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\nhang\n");
  system.SetWindowNow(0);
  // Converts the same three rows again, so the second summary counts all of them afresh, whatever
  // their earlier outcome.
  Window().Convert();
  system.SetWindowNow(40000);
  WaitForBatch([&] {
    // Waits until the first row is under way, so that it counts as stopped and the other two as
    // not converted. The script hangs, so the batch needs this Stop to end.
    if (view.Statuses()[0] == "Converting...") Window().Stop();
  });
  EXPECT_EQ(view.batchTexts.back(), "1 stopped \u00b7 2 not converted \u00b7 40 s");
}

// The fixture's clock: set by the test for its own thread while another thread reads the real one
// (as the batch's does), without a race between the two.
TEST(WindowClockSystemTest, IsTheTestsOnItsThreadAndTheSystemsOnAnyOther) {
  WindowClockSystem clock;
  std::uint32_t before = 0;
  std::uint32_t seen = 0;
  std::uint32_t after = 0;
  std::thread other([&] {
    before = platform::TickCount();
    seen = clock.TickCount();
    after = platform::TickCount();
  });
  // Set while the other thread may be reading: that thread must get the system's count and not
  // 5000.
  clock.SetWindowNow(5000);
  other.join();
  // Differences instead of plain comparisons, because the 32-bit count can wrap: with before at
  // 4294967295, seen at 1 and after at 2, this is 2 <= 3, while seen >= before would fail.
  EXPECT_LE(seen - before, after - before);
  EXPECT_EQ(clock.TickCount(), 5000u);
}

TEST_F(MainWindowBatchTextTest, TheSummaryStaysUntilTheListChangesOrTheNextBatchStarts) {
  encoder.Script(test::SuccessfulScript());
  view.outputFolder = PathToUtf8(encoder.Outputs());
  const std::string a = encoder.Source("a.avi");
  const std::string b = encoder.Source("b.avi");
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"Add", [&] { Window().AddFiles(Paths({b})); }},
      {"drop", [&] { Window().FilesDropped(Paths({b})); }},
      {"Remove",
       [&] {
         // Row 1 is b, added for this case alone, so a row is left after the removal.
         view.selected = {1};
         Window().RemoveSelected();
       }},
      {"Clear All", [&] { Window().ClearAll(); }},
      {"Convert", [&] { Window().Convert(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each round starts from an empty list, so b is new again for the cases that add it.
    Window().ClearAll();
    Window().AddFiles(Paths({a}));
    if (std::string(c.change) == "Remove") Window().AddFiles(Paths({b}));
    ConvertAndWait();
    const std::string summary = view.batchTexts.back();
    ASSERT_TRUE(summary.starts_with(std::string(c.change) == "Remove" ? "2 converted" : "1 "))
        << summary;
    // Nothing that leaves the list as it is.
    view.chosenFiles.push_back({a});
    // The dialog returns a, which is listed already, and the folder picker has no answer queued
    // and counts as cancelled; neither may clear the summary.
    Window().ChooseFilesToAdd();
    Window().PickOutputFolder();
    EXPECT_EQ(view.batchTexts.back(), summary);
    c.make();
    // Checked right after the change, before any progress of a new batch can be shown.
    EXPECT_EQ(view.batchTexts.back(), "");
    // The Convert case has started a batch, which must be over before the test goes on.
    WaitForBatch();
  }
}

TEST_F(MainWindowBatchTextTest, TheFileDialogOpensWhereFilesWereLastAddedElseInTheVideosFolder) {
  const std::string videos = PathToUtf8(VideosFolder());
  std::filesystem::create_directories(VideosFolder());
  const auto folderOf = [](const std::string& file) {
    // Goes through a path and back, so that the expected text has the same form as the folders the
    // view records.
    return PathToUtf8(Utf8ToPath(file).parent_path());
  };
  const std::string picked = File("picked/a.avi");
  const std::string dropped = File("dropped/b.mkv");
  const std::string named = File("named/c.mp4");
  struct Step {
    const char* how;
    std::function<void()> add;
    std::string expected;  // where the next dialog opens
  };
  // The steps build on one another and must keep this order: the listed path was added by the
  // dialog step, and the folder that goes is the one remembered since the command line.
  const Step steps[] = {
      {"nothing yet", [] {}, videos},
      {"the dialog",
       [&] {
         view.chosenFiles.push_back({picked});
         Window().ChooseFilesToAdd();
       },
       folderOf(picked)},
      {"a drop", [&] { Window().FilesDropped(Paths({dropped})); }, folderOf(dropped)},
      {"the command line", [&] { Window().CommandLineFiles(Paths({named})); }, folderOf(named)},
      // Only what is added counts: a path already listed, and a cancelled dialog, leave it.
      {"a listed path", [&] { Window().FilesDropped(Paths({picked})); }, folderOf(named)},
      {"a folder that has gone", [&] { std::filesystem::remove_all(Utf8ToPath(folderOf(named))); },
       videos},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    step.add();
    Window().ChooseFilesToAdd();  // and cancelled
    // The view notes the folder before it answers, so the last entry belongs to this dialog even
    // though it was cancelled.
    EXPECT_EQ(view.fileDialogFolders.back(), step.expected);
  }
}

TEST_F(MainWindowBatchTextTest, TheFolderPickerOpensAtTheOutputFolderWhenItExists) {
  // Joining an empty name adds a trailing separator, which has to reach the picker unchanged.
  const std::string existing = PathToUtf8(files / "out" / "");
  std::filesystem::create_directories(Utf8ToPath(existing));
  for (const std::string& shown : {existing, PathToUtf8(files / "gone" / ""), std::string()}) {
    view.outputFolder = shown;
    Window().PickOutputFolder();
    // A folder that doesn't exist and an empty box both give the picker an empty folder, not the
    // text from the box.
    EXPECT_EQ(view.folderPickerFolders.back(), shown == existing ? existing : "") << shown;
  }
}

}  // namespace
}  // namespace tb::test
