#pragma once
// The last chance to keep the computer on: the power-off forces every other program closed, so it
// is asked for only after a countdown that the user can cancel. The countdown window stays on top
// and holds up nothing else.

#include <windows.h>

#include <functional>
#include <string>

#include "win32/fonts.h"
#include "win32/window_base.h"

namespace tb::win32 {

class PowerOffCountdown : public WindowBase {
 public:
  // Shown at once. Exactly one of the two is called, once: elapsed when the time has run out,
  // cancelled when the user cancels or closes the window. The window is gone by then.
  PowerOffCountdown(int seconds, std::function<void()> elapsed, std::function<void()> cancelled);

  bool Open() const { return !over_; }
  int SecondsLeft() const { return secondsLeft_; }
  std::string Text() const;
  HWND CancelButton() const { return cancel_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSecondsLeft();
  void End(bool elapsed);

  int secondsLeft_;
  bool over_ = false;
  std::function<void()> elapsed_;
  std::function<void()> cancelled_;
  Font font_;
  HWND text_ = nullptr;
  HWND cancel_ = nullptr;
};

}  // namespace tb::win32
