// Batches started from the Windows main window with the stand-in encoder: both refusals, the
// buttons before, during and after a batch and after Stop, the progress of the current file, the
// end-of-batch options, and the close command and a logout in the middle of a batch.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "platform/file_names.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_fixture.h"
#include "win32/wide_text.h"

namespace tb::test {
namespace {

// Enabled states of Add, Convert, Remove, Clear All and Stop, in that order.
using ButtonStates = std::vector<bool>;

const ButtonStates kIdle{true, true, true, true, false};
const ButtonStates kRunning{false, false, false, false, true};
const ButtonStates kAfterStop{true, true, false, false, false};

class RunFromWindowTest : public Win32Fixture {
 protected:
  void SetUp() override {
    MakeWindows();
    SetOutputFolder(PathToUtf8(encoder.Outputs()));
  }
  void SetOutputFolder(const std::string& folder) {
    SendMessageW(Form().edOutputDir, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(win32::Wide(folder).c_str()));
  }
  void AddSources(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) files.push_back(encoder.Source(name));
    Add(files);
  }
  ButtonStates Buttons() {
    return {IsWindowEnabled(Form().btnAddFiles) != 0, IsWindowEnabled(Form().btnConvert) != 0,
            IsWindowEnabled(Form().btnRemove) != 0, IsWindowEnabled(Form().btnClearAll) != 0,
            IsWindowEnabled(Form().btnStop) != 0};
  }
  int ProgressPosition() {
    return static_cast<int>(SendMessageW(Form().ProgressBar1, PBM_GETPOS, 0, 0));
  }
  int ProgressMaximum() {
    return static_cast<int>(SendMessageW(Form().ProgressBar1, PBM_GETRANGE, FALSE, 0));
  }
  // What the list's tooltip shows over the row, as the list asks the window for it.
  std::string RowTooltip(int row) {
    wchar_t text[1024] = {};
    NMLVGETINFOTIPW tip{};
    tip.hdr = {Form().Lv, static_cast<UINT_PTR>(GetDlgCtrlID(Form().Lv)), LVN_GETINFOTIPW};
    tip.pszText = text;
    tip.cchTextMax = 1024;
    tip.iItem = row;
    SendMessageW(Form().Handle(), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
    return win32::Narrow(text);
  }
  // The statuses as the rules keep them, for when the window has gone.
  std::vector<std::string> KeptStatuses() {
    std::vector<std::string> statuses;
    for (int row = 0; row < Form().Logic().Rows().Count(); ++row) {
      statuses.push_back(Form().Logic().Rows().At(row).status);
    }
    return statuses;
  }
};

TEST_F(RunFromWindowTest, AnEmptyListAndAMissingFolderAreRefusedOverTheWindow) {
  Click(Form().btnConvert);
  WaitForBatch();
  AddSources({"a.avi"});
  TempFolder gone;
  SetOutputFolder(PathToUtf8(gone / "missing"));
  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_EQ(desktop.refusals,
            (std::vector<std::string>{"Tesselbrook: There are no files to convert!",
                                      "Tesselbrook: The destination folder does not exist!"}));
  EXPECT_EQ(desktop.boxOwners, std::vector<HWND>(2, Form().Handle()));
  EXPECT_EQ(Column(2), std::vector<std::string>{"Ready..."});
  EXPECT_EQ(Buttons(), kIdle);
  EXPECT_TRUE(endOfBatch.actions.empty());
}

TEST_F(RunFromWindowTest, ABatchConvertsEveryRowShowsProgressAndEndsWithTheChosenActions) {
  // Each row waits until the test has seen the batch at work.
  encoder.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
      "progress 1\nprogress 2\nprogress 3\nawait seen\noutput 6000\n");
  WriteFile(encoder.SoundFile(), "RIFF");
  AddSources({"a.avi", "b.mkv"});
  ButtonStates during;
  std::vector<std::string> statusesDuring;
  int largestMaximum = 0;
  Repeatedly([&] {
    largestMaximum = std::max(largestMaximum, ProgressMaximum());
    if (during.empty() && largestMaximum == 3) {
      during = Buttons();
      statusesDuring = Column(2);
      // Switched on in the middle of the batch: this batch ends with the power-off.
      Click(Settings().CheckBox2);
      encoder.Release("seen");
    }
    return false;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_EQ(during, kRunning);
  EXPECT_EQ(statusesDuring, (std::vector<std::string>{"Converting...", "Ready..."}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Converted", "Converted"}));
  EXPECT_EQ(largestMaximum, 3);
  EXPECT_EQ(Buttons(), kIdle);
  EXPECT_EQ(endOfBatch.actions,
            (std::vector<std::string>{"shutdown", "sound music-box-big-daddy.wav"}));
  EXPECT_TRUE(desktop.errors.empty());
  // Each row tells its time when the pointer rests on it, and shows its log on a double-click.
  EXPECT_NE(RowTooltip(1).find("\nTime: "), std::string::npos) << RowTooltip(1);
  NMITEMACTIVATE doubleClick{};
  doubleClick.hdr = {Form().Lv, static_cast<UINT_PTR>(GetDlgCtrlID(Form().Lv)), NM_DBLCLK};
  doubleClick.iItem = 1;
  SendMessageW(Form().Handle(), WM_NOTIFY, doubleClick.hdr.idFrom,
               reinterpret_cast<LPARAM>(&doubleClick));
  ASSERT_EQ(desktop.textsShown.size(), 1u);
  EXPECT_EQ(desktop.textsShown[0].substr(0, Column(0)[1].size() + 1), Column(0)[1] + "\n");
  EXPECT_NE(desktop.textsShown[0].find("Duration: 00:00:03.00"), std::string::npos);
}

TEST_F(RunFromWindowTest, StopEndsTheBatchWithTheCurrentRowStoppedAndTheButtonsInTurn) {
  // The position comes before the duration, so that the batch knows both at once.
  encoder.Script(
      "progress 5\nsay   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
      "output 6000\nhang\n");
  Click(Settings().CheckBox1);  // no sound
  AddSources({"a.avi", "b.avi"});
  // The shell's word that the button exists: the button is told of the batch from then on,
  // through whatever part of the shell's taskbar object Wine has.
  SendMessageW(Form().Handle(), RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
  ButtonStates afterStop;
  bool convertTookTheFocus = false;
  std::string barText;
  std::string title;
  std::optional<int> taskbarPercent;
  // Time stands still while the encoder starts, then runs for less than an estimate needs.
  system.Hold();
  Repeatedly([&] {
    if (ProgressMaximum() != 10) return false;
    system.RunFor(2500);
    return true;
  });
  Repeatedly([&] {
    if (ProgressPosition() != 5) return false;
    EXPECT_EQ(ProgressMaximum(), 10);
    barText = TextOf(Form().ProgressBar1);
    title = TextOf(Form().Handle());
    taskbarPercent = Form().Taskbar().Shown();
    Form().FocusButton(RunButton::Stop);
    Click(Form().btnStop);
    afterStop = Buttons();
    convertTookTheFocus = Form().ButtonHasFocus(RunButton::Convert);
    return true;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  // Halfway through the first of two ten-second files: the bar says so, and the title that this
  // is a quarter of the whole batch.
  EXPECT_EQ(barText, "50% \u00b7 file 1 of 2 \u00b7 estimating\u2026");
  EXPECT_EQ(title, "25% \u00b7 Tesselbrook v1.0");
  EXPECT_EQ(TextOf(Form().Handle()), "Tesselbrook v1.0");
  // The taskbar button shows the batch's percentage while it runs, and nothing after it.
  EXPECT_EQ(taskbarPercent, 25);
  EXPECT_EQ(Form().Taskbar().Shown(), std::nullopt);
  EXPECT_EQ(afterStop, kAfterStop);
  // Not the output folder's box, where the next key typed would replace the folder.
  EXPECT_TRUE(convertTookTheFocus);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Stopped", "Ready..."}));
  EXPECT_FALSE(std::filesystem::exists(encoder.Outputs() / "Converted-a.mp4"));
  EXPECT_EQ(Buttons(), kIdle);
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_TRUE(endOfBatch.actions.empty());
}

// The close command and a logout end a batch alike: the encoder is stopped, its partial output
// deleted, no further row starts, and the window goes once the batch has ended.
struct Ending {
  const char* name;
  std::vector<std::pair<UINT, WPARAM>> messages;
};

class EndingTest : public RunFromWindowTest, public testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, EndsTheBatchAndTheWindowGoesOnceTheBatchHasEnded) {
  encoder.Script(
      "say   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
      "progress 1\noutput 6000\nhang\n");
  AddSources({"a.avi", "b.avi"});
  const HWND form = Form().Handle();
  bool encoderWasRunning = false;
  bool windowWentOnceTheBatchHadEnded = false;
  Repeatedly([&] {
    if (ProgressPosition() != 1) return false;
    encoderWasRunning = encoder.RunningEncoders() >= 1;
    for (const auto& [message, wParam] : GetParam().messages)
      SendMessageW(form, message, wParam, 0);
    windowWentOnceTheBatchHadEnded =
        !IsWindow(form) && encoder.RunningEncoders() == 0 && encoder.UnfinishedOutputs().empty();
    return true;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_TRUE(encoderWasRunning);
  EXPECT_TRUE(windowWentOnceTheBatchHadEnded);
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_EQ(KeptStatuses(), (std::vector<std::string>{"Stopped", "Ready..."}));
  EXPECT_FALSE(std::filesystem::exists(encoder.Outputs() / "Converted-a.mp4"));
  EXPECT_TRUE(Form().Logic().Closed());
  EXPECT_FALSE(IsWindow(form));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    testing::Values(Ending{"CloseCommand", {{WM_SYSCOMMAND, SC_CLOSE}}},
                    Ending{"Logout", {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, TRUE}}}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(RunFromWindowTest, ALogoutThatIsCalledOffStopsTheBatchButKeepsTheWindow) {
  encoder.Script(
      "say   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
      "progress 1\nhang\n");
  AddSources({"a.avi"});
  Repeatedly([&] {
    if (ProgressPosition() != 1) return false;
    SendMessageW(Form().Handle(), WM_QUERYENDSESSION, 0, 0);
    SendMessageW(Form().Handle(), WM_ENDSESSION, FALSE, 0);
    return true;
  });
  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_EQ(Column(2), std::vector<std::string>{"Stopped"});
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_FALSE(Form().Logic().Closed());
  EXPECT_TRUE(IsWindowVisible(Form().Handle()));
  EXPECT_EQ(Buttons(), kIdle);
}

}  // namespace
}  // namespace tb::test
