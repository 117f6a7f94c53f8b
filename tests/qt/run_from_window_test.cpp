// Batches started from the main window with the stand-in encoder: a refusal, the buttons before,
// during and after a batch and after Stop, the focus after Stop, the row in sight, the progress of
// the current file, the end-of-batch options and the close in the middle of a batch.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <csignal>

#include "platform/file_names.h"
#include "qt/file_list_model.h"
#include "qt/file_list_view.h"
#include "qt/when_signalled.h"
#include "tests/qt/window_fixture.h"

namespace tb::test {
namespace {

// Enabled states of Add, Convert, Remove, Clear All and Stop, in that order.
using ButtonStates = std::vector<bool>;

class RunFromWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    MakeWindows();
    Form().edOutputDir->setText(QString::fromStdString(PathToUtf8(encoder.Outputs())));
  }
  void AddSources(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) files.push_back(encoder.Source(name));
    Form().Logic().AddFiles(Paths(files));
  }
  ButtonStates Buttons() {
    return {Form().btnAddFiles->isEnabled(), Form().btnConvert->isEnabled(),
            Form().btnRemove->isEnabled(), Form().btnClearAll->isEnabled(),
            Form().btnStop->isEnabled()};
  }
};

const ButtonStates kIdle{true, true, true, true, false};
const ButtonStates kRunning{false, false, false, false, true};
const ButtonStates kAfterStop{true, true, false, false, false};

TEST_F(RunFromWindowTest, AnEmptyListIsRefusedWithoutTouchingAnything) {
  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_EQ(desktop.refusals,
            std::vector<QString>({"Tesselbrook: There are no files to convert!"}));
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
  int largestMaximum = 0;
  Repeatedly([&] {
    largestMaximum = std::max(largestMaximum, Form().Logic().ProgressMaximum());
    if (during.empty() && largestMaximum == 3) {
      during = Buttons();
      // Switched on in the middle of the batch: this batch ends with the power-off.
      Settings().CheckBox2->setChecked(true);
      encoder.Release("seen");
    }
    return false;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_EQ(during, kRunning);
  EXPECT_EQ(Statuses(), QStringList({"Converted", "Converted"}));
  EXPECT_EQ(largestMaximum, 3);
  EXPECT_EQ(Buttons(), kIdle);
  EXPECT_EQ(endOfBatch.actions,
            std::vector<std::string>({"shutdown", "sound music-box-big-daddy.wav"}));
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(RunFromWindowTest, AFailedRowsTooltipTellsItsPathWhyItFailedAndItsTime) {
  encoder.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
      "say {source}: Invalid data found when processing input\nexit 1\n");
  Settings().CheckBox1->setChecked(false);
  AddSources({"broken.avi"});
  Click(Form().btnConvert);
  WaitForBatch();

  Form().show();
  QWidget* viewport = Form().Lv->viewport();
  const QPoint at = Form().Lv->visualRect(Form().LvItems->index(0, 2)).center();
  QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &help);
  // Every line of it: the path, the reason and the time.
  const window::FileRow& row = Form().Logic().Rows().At(0);
  EXPECT_EQ(QToolTip::text().toStdString(), window::Tooltip(row));
  EXPECT_FALSE(row.reason.empty());
  EXPECT_NE(QToolTip::text().indexOf("\nTime: "), -1) << QToolTip::text().toStdString();
  QToolTip::hideText();
}

TEST_F(RunFromWindowTest, StopEndsTheBatchWithTheCurrentRowStoppedAndTheButtonsInTurn) {
  // The position comes before the duration, so that the batch knows both at once.
  encoder.Script(
      "progress 5\nsay   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
      "output 6000\nhang\n");
  Settings().CheckBox1->setChecked(false);
  AddSources({"a.avi", "b.avi"});
  QString percentage;
  QString title;
  ButtonStates afterStop;
  QWidget* focusAfterStop = nullptr;
  // Time stands still while the encoder starts, then runs for less than an estimate needs.
  system.Hold();
  Repeatedly([&] {
    if (Form().Logic().ProgressMaximum() != 10) return false;
    system.RunFor(2500);
    return true;
  });
  Repeatedly([&] {
    if (Form().Logic().ProgressPosition() != 5) return false;
    percentage = Form().ProgressBar1->text();
    title = Form().windowTitle();
    Click(Form().btnStop);
    afterStop = Buttons();
    focusAfterStop = QApplication::focusWidget();
    return true;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  // Halfway through the first of two ten-second files: the bar says so, and the title that this
  // is a quarter of the whole batch.
  EXPECT_EQ(percentage, QString::fromUtf8("50% \u00b7 file 1 of 2 \u00b7 estimating\u2026"));
  EXPECT_EQ(title, QString::fromUtf8("25% \u00b7 Tesselbrook v1.0"));
  EXPECT_EQ(Form().windowTitle(), "Tesselbrook v1.0");
  EXPECT_EQ(afterStop, kAfterStop);
  // Not the output folder's box, where the next key typed would replace the folder.
  EXPECT_EQ(focusAfterStop, Form().btnConvert);
  EXPECT_EQ(Statuses(), QStringList({"Stopped", "Ready..."}));
  EXPECT_FALSE(std::filesystem::exists(encoder.Outputs() / "Converted-a.mp4"));
  EXPECT_EQ(Buttons(), kIdle);
  EXPECT_EQ(encoder.RunningEncoders(), 0);
}

TEST_F(RunFromWindowTest, ClosingTheWindowDuringABatchStopsTheEncoderAndStartsNoFurtherRow) {
  encoder.Script(
      "say   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
      "progress 1\nhang\n");
  AddSources({"a.avi", "b.avi"});
  bool encoderWasRunning = false;
  Repeatedly([&] {
    if (Form().Logic().ProgressMaximum() != 10) return false;
    encoderWasRunning = encoder.RunningEncoders() >= 1;
    Form().close();
    return true;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_TRUE(encoderWasRunning);
  EXPECT_TRUE(Form().Logic().Closed());
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_EQ(Statuses(), QStringList({"Stopped", "Ready..."}));
  EXPECT_FALSE(Form().isVisible());
}

TEST_F(RunFromWindowTest, TheProgramEndsOnceTheBatchThatTheCloseStoppedHasEnded) {
  encoder.Script(
      "say   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
      "progress 1\nhang\n");
  AddSources({"a.avi"});
  QTimer::singleShot(0, [&] { Form().Logic().Convert(); });
  Repeatedly([&] {
    if (Form().Logic().ProgressMaximum() != 10) return false;
    Form().close();
    return true;
  });
  QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });  // it never ended

  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(Form().Logic().BatchRunning());
  EXPECT_EQ(encoder.RunningEncoders(), 0);
}

TEST_F(RunFromWindowTest, TheRowBeingConvertedIsScrolledIntoSight) {
  // The row waits until the test has seen it at work.
  encoder.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
      "progress 1\nprogress 2\nprogress 3\nawait seen\noutput 6000\n");
  Settings().CheckBox1->setChecked(false);
  std::vector<std::string> names;
  for (int at = 0; at < 30; ++at) names.push_back("clip-" + std::to_string(at) + ".avi");
  AddSources(names);
  // The last row converts; the others name files that are gone.
  for (int at = 0; at + 1 < 30; ++at) std::filesystem::remove(encoder.Sources() / names[at]);
  bool lastRowInSight = false;
  Repeatedly([&] {
    if (Form().LvItems->At(29).status != "Converting...") return false;
    const QRect cell = Form().Lv->visualRect(Form().LvItems->index(29, 0));
    lastRowInSight = Form().Lv->viewport()->rect().contains(cell);
    encoder.Release("seen");
    return true;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_TRUE(lastRowInSight);
  EXPECT_EQ(Form().LvItems->At(29).status, "Converted");
}

TEST_F(RunFromWindowTest, ATerminationRequestFromOutsideEndsTheBatchAsTheCloseDoes) {
  encoder.Script(
      "say   Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\n"
      "progress 1\noutput 6000\nhang\n");
  AddSources({"a.avi", "b.avi"});
  const auto closer = qt::EndOnInterrupt(Form().Logic());
  Repeatedly([&] {
    if (Form().Logic().ProgressMaximum() != 10) return false;
    // As a logout or `kill` sends it.
    std::raise(SIGTERM);
    return true;
  });

  Click(Form().btnConvert);
  WaitForBatch();
  EXPECT_TRUE(Form().Logic().Closed());
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_EQ(Statuses(), QStringList({"Stopped", "Ready..."}));
  EXPECT_FALSE(std::filesystem::exists(encoder.Outputs() / "Converted-a.mp4"));
}

}  // namespace
}  // namespace tb::test
