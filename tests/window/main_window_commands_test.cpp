// The main window's commands around a batch: the close command, Convert's refusals, the rows in
// sight, the buttons and the focus during a batch, Stop and the close, the progress bar, Settings
// and the end-of-batch options, a dialog open while a batch runs, and what an error in a handler
// does.

#include <gtest/gtest.h>

#include "platform/file_names.h"
#include "settings/files_at_once.h"
#include "tests/support/processes.h"
#include "tests/window/main_window_fixture.h"
#include "window/settings_dialog.h"

namespace tb::test {
namespace {

using Texts = std::vector<std::string>;

class MainWindowCommandsTest : public MainWindowFixture {
 protected:
  // The settings dialog's rules, over a dialog of plain data, as the window's live options.
  void MakeSettingsDialog(int processors = settings::ProcessorCount()) {
    settings_ = std::make_unique<window::SettingsDialog>(store, settingsView_, processors);
    Window().SetSettingsDialog(settings_.get());
  }
  window::SettingsDialog& Settings() { return *settings_; }

 private:
  FakeSettingsDialogView settingsView_;
  std::unique_ptr<window::SettingsDialog> settings_;
};

const std::map<RunButton, bool> kIdle{{RunButton::AddFiles, true},
                                      {RunButton::Convert, true},
                                      {RunButton::Remove, true},
                                      {RunButton::ClearAll, true},
                                      {RunButton::Stop, false}};
const std::map<RunButton, bool> kRunning{{RunButton::AddFiles, false},
                                         {RunButton::Convert, false},
                                         {RunButton::Remove, false},
                                         {RunButton::ClearAll, false},
                                         {RunButton::Stop, true}};
const std::map<RunButton, bool> kAfterStop{{RunButton::AddFiles, true},
                                           {RunButton::Convert, true},
                                           {RunButton::Remove, false},
                                           {RunButton::ClearAll, false},
                                           {RunButton::Stop, false}};

constexpr const char* kLongFile =
    "say   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\nprogress 1\n"
    "hang\n";

TEST_F(MainWindowCommandsTest, OnlyTheWholeCloseCommandNotesTheClose) {
  Window().SystemCommand(0xF020);  // minimise
  Window().SystemCommand(0xF061);  // the close command with a low bit set
  EXPECT_FALSE(Window().CloseCame());
  Window().SystemCommand(window::kCloseCommand);
  EXPECT_TRUE(Window().CloseCame());
  EXPECT_FALSE(Window().Closed());  // until the window goes
  Window().Close();
  EXPECT_TRUE(Window().Closed());
}

TEST_F(MainWindowCommandsTest, ConvertRefusesAnEmptyListOrAMissingFolderAndTouchesNothing) {
  MakeSettingsDialog();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox2, true);
  Window().Convert();
  view.chosenFiles.push_back({File("a.avi")});
  Window().ChooseFilesToAdd();
  for (const std::string& folder : {std::string(), PathOf("missing")}) {
    view.outputFolder = folder;
    Window().Convert();
  }
  EXPECT_EQ(view.refusals, Texts({"Tesselbrook: There are no files to convert!",
                                  "Tesselbrook: The destination folder does not exist!",
                                  "Tesselbrook: The destination folder does not exist!"}));
  EXPECT_EQ(view.Statuses(), Texts({"Ready..."}));
  EXPECT_EQ(view.buttons, FakeMainWindowView().buttons);
  EXPECT_TRUE(endOfBatch.actions.empty());
}

TEST_F(MainWindowCommandsTest, EachRowComesIntoSightWhenItsConversionStarts) {
  MakeSettingsDialog();
  // Sources that do not exist: no encoder starts, and every row ends in an error.
  Texts sources;
  for (const char* name : {"a.avi", "b.avi", "c.avi"}) sources.push_back(PathOf(name));
  Window().AddFiles(Paths(sources));
  Window().SetRowStatus(1, "Converted");
  EXPECT_TRUE(view.scrolledTo.empty());

  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox1, false);
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox2, true);
  view.outputFolder = PathToUtf8(files.Path());
  ConvertAndWait();
  EXPECT_EQ(view.scrolledTo, std::vector<int>({0, 1, 2}));
  EXPECT_EQ(view.Statuses(), Texts(3, "Error: Cannot find the file"));
  // The options are the settings dialog's boxes as the batch ends.
  EXPECT_EQ(endOfBatch.actions, Texts({"shutdown"}));
}

TEST_F(MainWindowCommandsTest, StopAndTheBatchsEndHandTheFocusToConvert) {
  // As a batch runs: Stop enabled and focused, the others disabled.
  for (RunButton button :
       {RunButton::AddFiles, RunButton::Convert, RunButton::ClearAll, RunButton::Remove}) {
    Window().SetButtonEnabled(button, false);
  }
  Window().SetButtonEnabled(RunButton::Stop, true);
  view.focus = "btnStop";
  Window().Stop();
  EXPECT_EQ(view.focus, "btnConvert");

  // The batch's end takes Stop's focus to Convert as well, but leaves a focus elsewhere alone.
  for (const std::string focus : {"btnStop", "edOutputDir"}) {
    Window().SetButtonEnabled(RunButton::Convert, false);
    Window().SetButtonEnabled(RunButton::Stop, true);
    view.focus = focus;
    Window().SetButtonEnabled(RunButton::Convert, true);
    Window().SetButtonEnabled(RunButton::Stop, false);
    EXPECT_EQ(view.focus, focus == "btnStop" ? "btnConvert" : focus);
  }
}

TEST_F(MainWindowCommandsTest, TheProgressBarNeverHasAnEmptyRangeAndShowsWithinIt) {
  const struct {
    int maximum;
    int position;
    window::ProgressBarState shown;
  } cases[] = {
      {0, 0, {1, 0, false}},    {0, 5, {1, 0, false}},   {10, 5, {10, 5, true}},
      {10, 15, {10, 10, true}}, {10, -1, {10, 0, true}}, {3600, 3600, {3600, 3600, true}},
  };
  for (const auto& sample : cases) {
    Window().SetProgressPosition(sample.position);
    Window().SetProgressMaximum(sample.maximum);
    EXPECT_EQ(view.progress, sample.shown) << sample.maximum << " " << sample.position;
    EXPECT_EQ(Window().ProgressMaximum(), sample.maximum);
    EXPECT_EQ(Window().ProgressPosition(), sample.position);
  }
}

TEST_F(MainWindowCommandsTest, SettingsShowsTheDialogAndItsBoxesAreTheLiveOptions) {
  EXPECT_FALSE(Window().PlaySoundWhenDone());  // no dialog yet
  MakeSettingsDialog();
  Window().ShowSettings();
  EXPECT_EQ(view.settingsShown, 1);
  EXPECT_TRUE(Window().PlaySoundWhenDone());
  EXPECT_FALSE(Window().ShutdownWhenDone());
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox1, false);
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox2, true);
  EXPECT_FALSE(Window().PlaySoundWhenDone());
  EXPECT_TRUE(Window().ShutdownWhenDone());
}

TEST_F(MainWindowCommandsTest, AnErrorInAHandlerIsShownCaptionedWithTheTitleAndTheWindowGoesOn) {
  view.fileDialogFailure = "Cannot show the file dialog";
  Window().ChooseFilesToAdd();
  view.fileDialogFailure = "Really?";
  Window().ChooseFilesToAdd();
  // A full stop ends the text unless its last character already is one or lower.
  EXPECT_EQ(view.errors,
            Texts({"Tesselbrook: Cannot show the file dialog.", "Tesselbrook: Really?."}));
  view.fileDialogFailure.clear();
  view.chosenFiles.push_back({File("a.avi")});
  Window().ChooseFilesToAdd();
  EXPECT_EQ(view.rows.size(), 1u);
}

TEST_F(MainWindowCommandsTest, ABatchRunsAsManyFilesAtOnceAsTheDialogShowsWhereTheStoreRefusedIt) {
  store.failingWrites = {"FilesAtOnce"};
  MakeSettingsDialog(4);
  Settings().FilesAtOnceChanged(2);
  ASSERT_EQ(Settings().FilesAtOnce(), 2);
  Window().AddFiles({PathOf("a.avi"), PathOf("b.avi")});
  view.outputFolder = PathToUtf8(files.Path());
  Window().Convert();
  // Two at once: the bar shows the batch's percentage from the start.
  EXPECT_EQ(view.progress.maximum, 100);
  WaitForBatch();
}

// A logout, a shutdown or another program ends this one: the batch stops as on the close command,
// and no power-off follows a batch that the user did not let end.
TEST_F(MainWindowCommandsTest, ATerminationRequestStopsTheBatchWithoutTheEndOfBatchActions) {
  MakeSettingsDialog();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox2, true);
  encoder.Script(kLongFile);
  Window().AddFiles({encoder.Source("a.avi")});
  view.outputFolder = PathToUtf8(encoder.Outputs());
  bool requested = false;
  ConvertAndWait([&] {
    if (requested || view.Statuses() != Texts({"Converting..."})) return;
    Window().TerminationRequested();
    requested = true;
  });
  EXPECT_TRUE(requested);
  EXPECT_EQ(view.Statuses(), Texts({"Stopped"}));
  EXPECT_TRUE(endOfBatch.actions.empty());
  EXPECT_EQ(encoder.RunningEncoders(), 0);
}

TEST_F(MainWindowCommandsTest, ABatchWhoseThreadCannotStartLeavesTheWindowAsItWas) {
  Window().AddFiles({PathOf("a.avi")});
  view.outputFolder = PathToUtf8(files.Path());
  system.refuseThreads = true;
  Window().Convert();
  EXPECT_EQ(view.errors.size(), 1u);
  ASSERT_FALSE(Window().BatchRunning());
  EXPECT_EQ(view.buttons, kIdle);
  // The next Convert runs.
  system.refuseThreads = false;
  ConvertAndWait();
  EXPECT_EQ(view.Statuses(), Texts({"Error: Cannot find the file"}));
}

TEST_F(MainWindowCommandsTest, EachRowTellsWhyItFailedAndHowLongItTookAndShowsItsWholeLog) {
  MakeSettingsDialog();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox1, false);
  encoder.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
      "say {source}: Invalid data found when processing input\nexit 1\n");
  const std::string broken = encoder.Source("broken.avi");
  const std::string missing = PathOf("missing.avi");
  Window().AddFiles(Paths({broken, missing}));
  EXPECT_EQ(view.tooltips.count(0), 0u);  // a new row's tooltip is its path, given with the row
  view.outputFolder = PathToUtf8(encoder.Outputs());
  ConvertAndWait();

  ASSERT_EQ(view.Statuses(),
            Texts({"Error: Cannot convert this file", "Error: Cannot find the file"}));
  // Why, in words, then the encoder's own line as it wrote it, and the time the row took.
  EXPECT_TRUE(view.tooltips[0].starts_with(broken + "\nThe file is damaged or is not a video\n" +
                                           broken +
                                           ": Invalid data found when processing input\nTime: "))
      << view.tooltips[0];
  EXPECT_EQ(view.tooltips[1].substr(0, view.tooltips[1].find("\nTime: ")),
            missing + "\nThe file is no longer there\nthe source does not exist");
  // The title showed the batch's percentage while it ran, and is the caption again; the bar tells
  // how the batch went.
  EXPECT_FALSE(view.batchTexts.empty());
  EXPECT_TRUE(view.batchTexts.back().starts_with("2 failed \u00b7 ")) << view.batchTexts.back();
  EXPECT_EQ(view.title, window::kMainWindowCaption);

  Window().ShowEncoderLog(0);
  ASSERT_EQ(view.logsShown.size(), 1u);
  EXPECT_NE(view.logsShown[0].find("Duration: 00:00:03.00"), std::string::npos);
  Window().ShowEncoderLog(1);
  EXPECT_EQ(view.logsShown[1], missing + "\nNo encoder has run for this file yet.");

  // The kept log goes with its row.
  const std::filesystem::path log = Window().Rows().At(0).log;
  ASSERT_TRUE(std::filesystem::exists(log));
  view.selected = {0};
  Window().RemoveSelected();
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(MainWindowCommandsTest, StopEndsTheBatchWithTheButtonsInTurnAndTheEndOfBatchActions) {
  MakeSettingsDialog();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox2, true);
  WriteFile(encoder.SoundFile(), "RIFF");
  encoder.Script(kLongFile);
  Window().AddFiles(Paths({encoder.Source("a.avi"), encoder.Source("b.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  std::map<RunButton, bool> whileRunning, afterStop;
  ConvertAndWait([&] {
    if (Window().ProgressMaximum() <= 0 || !whileRunning.empty()) return;
    whileRunning = view.buttons;
    Window().Stop();
    afterStop = view.buttons;
  });
  EXPECT_EQ(view.Statuses(), Texts({"Stopped", "Ready..."}));
  EXPECT_EQ(whileRunning, kRunning);
  EXPECT_EQ(afterStop, kAfterStop);
  EXPECT_EQ(view.buttons, kIdle);
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_EQ(endOfBatch.actions, Texts({"shutdown", "sound music-box-big-daddy.wav"}));
}

TEST_F(MainWindowCommandsTest, TheCloseStopsTheBatchReturnsOnceItHasEndedAndStillEndsIt) {
  MakeSettingsDialog();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox1, false);
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox2, true);
  encoder.Script(kLongFile);
  Window().AddFiles(Paths({encoder.Source("a.avi"), encoder.Source("b.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  ConvertAndWait([&] {
    if (Window().ProgressMaximum() > 0 && !Window().Closed()) Window().Close();
  });
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
  EXPECT_EQ(view.Statuses(), Texts({"Stopped", "Ready..."}));
  EXPECT_EQ(endOfBatch.actions, Texts({"shutdown"}));
}

TEST_F(MainWindowCommandsTest, ConvertDuringABatchStartsNoSecondBatchAndAnotherConvertRedoesAll) {
  MakeSettingsDialog();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox1, false);
  encoder.Script(SuccessfulScript());
  Window().AddFiles(Paths({encoder.Source("a.avi"), encoder.Source("b.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  // At once, and whenever the window looks while the batch runs.
  Window().Convert();
  Window().Convert();
  WaitForBatch([&] { Window().Convert(); });
  EXPECT_EQ(view.statusChanges,
            Texts({"0: Converting...", "0: Converted", "1: Converting...", "1: Converted"}));

  ConvertAndWait();
  EXPECT_EQ(view.statusChanges.size(), 8u);
  EXPECT_EQ(view.Statuses(), Texts({"Converted", "Converted"}));
}

TEST_F(MainWindowCommandsTest, TheOptionsAreReadWhenTheBatchEnds) {
  MakeSettingsDialog();
  // The sound is asked for, but there is no sound file.
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox1, true);
  encoder.Script(SuccessfulScript());
  Window().AddFiles(Paths({encoder.Source("a.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  // Changed once the batch runs: the window has not yet seen its end, however soon it comes.
  Window().Convert();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox2, true);
  WaitForBatch();
  EXPECT_EQ(endOfBatch.actions, Texts({"shutdown"}));
  EXPECT_EQ(view.buttons, kIdle);
}

TEST_F(MainWindowCommandsTest, ABatchGoesOnWhileADialogIsOpen) {
  MakeSettingsDialog();
  Settings().CheckBoxChanged(window::SettingsCheckBox::CheckBox1, false);
  encoder.Script(SuccessfulScript());
  Window().AddFiles(Paths({encoder.Source("a.avi"), encoder.Source("b.avi")}));
  view.outputFolder = PathToUtf8(encoder.Outputs());
  // The dialog holds the window's thread, showing nothing of the batch, until both rows' outputs
  // are written.
  bool bothWritten = false;
  view.onSettingsDialog = [&] {
    bothWritten = Eventually([&] {
      return std::filesystem::exists(encoder.Outputs() / "Converted-a.mp4") &&
             std::filesystem::exists(encoder.Outputs() / "Converted-b.mp4");
    });
  };
  Window().Convert();
  Window().ShowSettings();
  EXPECT_TRUE(bothWritten);
  EXPECT_EQ(view.Statuses(), Texts(2, "Ready..."));  // nothing shown while the dialog was open
  WaitForBatch();
  EXPECT_EQ(view.Statuses(), Texts(2, "Converted"));
  EXPECT_EQ(view.buttons, kIdle);
}

}  // namespace
}  // namespace tb::test
