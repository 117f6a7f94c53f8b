#pragma once
// Both Windows windows over fakes, driven as a user's input would reach them: by window messages
// alone (BM_CLICK, LVM_SETITEMSTATE, WM_DROPFILES, WM_SYSCOMMAND), and read back the same way
// (LVM_GETITEMTEXTW, PBM_GETPOS, IsWindowEnabled, WM_GETTEXT). The clock moves only by the batch's
// waits (see tests/support/wait_driven_clock.h).

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/recording_end_of_batch.h"
#include "tests/support/stand_in_encoder.h"
#include "tests/support/wait_driven_clock.h"
#include "tests/win32/win32_fakes.h"
#include "win32/main_window.h"
#include "win32/settings_dialog.h"

namespace tb::test {

// The control's text, by WM_GETTEXT.
std::string TextOf(HWND control);
// The control's place in its parent's client area, and its size.
win32::DesignRect PlaceOf(HWND control);
// A button click; the button must be enabled (a disabled button's click would still run under
// Wine).
void Click(HWND button);
// Runs the step every few milliseconds, from the messages that any loop dispatches (the test's,
// a modal dialog's), until it says it is done or the test ends. A step is never run inside
// itself.
void Repeatedly(std::function<bool()> step);
void StopRepeating();

class Win32Fixture : public testing::Test {
 protected:
  void TearDown() override;

  // Made by the test, after it has put what it needs into the store.
  void MakeWindows();
  win32::MainWindow& Form() { return *form_; }
  win32::SettingsDialog& Settings() { return *settings_; }

  // A column of every row, top to bottom, by LVM_GETITEMTEXTW: 0 File, 1 Size, 2 Status.
  std::vector<std::string> Column(int column) const;
  std::vector<int> ImageIndexes() const;
  int ImageCount() const;
  void SelectRows(const std::vector<int>& rows);
  // Drops the paths on the list as Explorer would, by a WM_DROPFILES with a built HDROP.
  void Drop(const std::vector<std::string>& paths);
  // Adds the files through the Add button and the dialog's answer.
  void Add(const std::vector<std::string>& files);
  // Runs the window's messages until the batch has ended and shown its end.
  void WaitForBatch();

  FakeDesktop desktop;
  MemoryStore store;
  WaitDrivenClock system;
  RecordingEndOfBatch endOfBatch;
  StandInEncoder encoder;

 private:
  std::unique_ptr<win32::MainWindow> form_;
  std::unique_ptr<win32::SettingsDialog> settings_;
};

}  // namespace tb::test
