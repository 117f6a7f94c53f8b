#pragma once
// The last chance to keep the computer on: the power-off forces every other program closed, so it
// is asked for only after a countdown that the user can cancel. The countdown window stays on top
// and holds up nothing else.

#include <windows.h>

#include <functional>
#include <string>

#include "win32/fonts.h"
#include "win32/window_base.h"
#include "window/power_off_countdown.h"

namespace tb::win32 {

class PowerOffCountdown : public WindowBase {
 public:
  // Shown at once. Exactly one of the two is called, once: elapsed when the time has run out,
  // cancelled when the user cancels or closes the window. The window is gone by then.
  PowerOffCountdown(int seconds, std::function<void()> elapsed, std::function<void()> cancelled);

  bool Open() const { return !rules_.Over(); }
  int SecondsLeft() const { return rules_.SecondsLeft(); }
  std::string Text() const;
  HWND CancelButton() const { return cancel_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSecondsLeft();
  void End(bool elapsed);

  window::PowerOffCountdown rules_;
  std::function<void()> elapsed_;
  std::function<void()> cancelled_;
  Font font_;
  HWND text_ = nullptr;
  HWND cancel_ = nullptr;
};

}  // namespace tb::win32
