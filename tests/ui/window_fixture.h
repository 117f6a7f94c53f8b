#pragma once
// Both windows over fakes: the desktop, the settings store and the end-of-batch actions are the
// test's, and the encoder is the stand-in of the test's own program folder.

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <memory>

#include "tests/support/fake_window.h"
#include "tests/support/stand_in_encoder.h"
#include "tests/ui/ui_fakes.h"
#include "ui/Unit1.h"
#include "ui/uFrmSettings.h"

namespace tb::test {

class WindowFixture : public testing::Test {
 protected:
  // Made by the test, after it has put what it needs into the store.
  void MakeWindows();
  ui::TForm1& Form() { return *form_; }
  ui::TFrmSettings& Settings() { return *settings_; }

  // The File column of every row, top to bottom; the Status column likewise.
  QStringList Captions() const;
  QStringList Statuses() const;
  // Clicks the button as the user would; it must be enabled.
  static void Click(QWidget* button);
  // Runs the step every few milliseconds, also while a batch dispatches messages, until it says
  // it is done.
  void Repeatedly(std::function<bool()> step);

  FakeDesktop desktop;
  MemoryStore store;
  System system;
  RecordingEndOfBatch endOfBatch;
  StandInEncoder encoder;

 private:
  std::unique_ptr<ui::TForm1> form_;
  ui::TFrmSettings* settings_ = nullptr;
  std::vector<std::unique_ptr<QTimer>> timers_;
};

}  // namespace tb::test
