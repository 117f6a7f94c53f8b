#pragma once
// Both windows over fakes: the desktop, the settings store and the end-of-batch actions are the
// test's, the encoder is the stand-in of the test's own program folder, and the clock moves only
// by the batch's waits (see tests/support/wait_driven_clock.h).

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <memory>

#include "qt/main_window.h"
#include "qt/settings_dialog.h"
#include "tests/qt/ui_fakes.h"
#include "tests/support/recording_end_of_batch.h"
#include "tests/support/stand_in_encoder.h"
#include "tests/support/wait_driven_clock.h"

namespace tb::test {

class WindowFixture : public testing::Test {
 protected:
  // Made by the test, after it has put what it needs into the store.
  void MakeWindows();
  qt::MainWindow& Form() { return *form_; }
  qt::SettingsDialog& Settings() { return *settings_; }

  // The File column of every row, top to bottom; the Status column likewise.
  QStringList Captions() const;
  QStringList Statuses() const;
  // Clicks the button as the user would; it must be enabled.
  static void Click(QWidget* button);
  // Runs the step every few milliseconds, also while a batch dispatches messages, until it says
  // it is done.
  void Repeatedly(std::function<bool()> step);
  // Runs the event loop until the batch has ended and shown its end.
  void WaitForBatch();

  FakeDesktop desktop;
  MemoryStore store;
  WaitDrivenClock system;
  RecordingEndOfBatch endOfBatch;
  StandInEncoder encoder;

 private:
  std::unique_ptr<qt::MainWindow> form_;
  qt::SettingsDialog* settings_ = nullptr;
  std::vector<std::unique_ptr<QTimer>> timers_;
};

}  // namespace tb::test
