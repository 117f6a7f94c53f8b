/*
 * Shows a small topmost window that counts down once a second and ends by calling one of two
 * callbacks, elapsed or cancelled. The timer and the Cancel input arrive in HandleMessage, which
 * asks rules_ what they mean; rules_ holds the count, and the window only displays its text. Both
 * outcomes go through End, which takes the window down before it calls back.
 */
#include "win32/power_off_countdown.h"

#include <commctrl.h>

#include "win32/dpi.h"
#include "win32/message_loop.h"
#include "win32/wide_text.h"
#include "window/handler_errors.h"
#include "window/window_position.h"

namespace tb::win32 {
namespace {

constexpr const wchar_t* kCountdownClass = L"TesselbrookPowerOffCountdown";
constexpr UINT_PTR kTick = 1;
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 96;

}  // namespace

PowerOffCountdown::PowerOffCountdown(int seconds, std::function<void()> elapsed,
                                     std::function<void()> cancelled)
    : rules_(seconds), elapsed_(std::move(elapsed)), cancelled_(std::move(cancelled)) {
  RegisterWindowClass(kCountdownClass, GetSysColorBrush(COLOR_BTNFACE), true);
  Create(kCountdownClass, Wide(window::kApplicationTitle).c_str(),
         WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOPMOST | WS_EX_CONTROLPARENT, nullptr, 0, 0,
         100, 100);
  // The scale is read from the window itself, so the window is created at a provisional size and
  // gets its real one below.
  const Scale scale = Scale::Of(Handle());
  font_ = Font(L"MS Sans Serif", -11, scale.Dpi());
  text_ = CreateControl(Handle(), WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 100);
  cancel_ = CreateControl(Handle(), WC_BUTTONW, L"Cancel", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL);
  Place(text_, {12, 12, kClientWidth - 24, 40}, scale);
  // In design units the button ends 12 from the right and bottom edges: 293 + 75 = 368 of 380, and
  // 61 + 23 = 84 of 96.
  Place(cancel_, {kClientWidth - 87, kClientHeight - 35, 75, 23}, scale);
  SetControlFont(text_, font_);
  SetControlFont(cancel_, font_);
  ShowSecondsLeft();

  // In the middle of the screen's work area, where it is seen.
  const SIZE outer = OuterSize(Handle(), kClientWidth, kClientHeight);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  const window::ScreenPoint at = window::CentredOnWorkArea(
      {area.left, area.top, area.right - area.left, area.bottom - area.top}, outer.cx, outer.cy);
  SetWindowPos(Handle(), HWND_TOPMOST, at.x, at.y, outer.cx, outer.cy, SWP_NOACTIVATE);
  UseDialogKeys(Handle());
  // Shown without activation, so it does not take the keyboard from the window in use.
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  SetTimer(Handle(), kTick, 1000, nullptr);
}

std::string PowerOffCountdown::Text() const {
  // Once End has destroyed the window, its controls are gone and the text is empty.
  if (!text_ || !IsWindow(text_)) return {};
  wchar_t text[512] = {};
  GetWindowTextW(text_, text, 512);
  return Narrow(text);
}

void PowerOffCountdown::ShowSecondsLeft() {
  SetWindowTextW(text_, Wide(rules_.Text()).c_str());
}

// The callback comes last, when the timer is stopped and the window is already off the dialog-key
// list and destroyed.
void PowerOffCountdown::End(bool elapsed) {
  KillTimer(Handle(), kTick);
  StopDialogKeys(Handle());
  DestroyWindow(Handle());
  (elapsed ? elapsed_ : cancelled_)();
}

LRESULT PowerOffCountdown::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kTick) break;
      // True means the time has run out; a tick that finds the countdown already over changes
      // nothing.
      if (rules_.Tick()) {
        End(true);
      } else if (!rules_.Over()) {
        ShowSecondsLeft();
      }
      return 0;
    case WM_COMMAND:
      // Cancel, Escape and Enter all keep the computer on.
      if ((LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) && rules_.Cancel()) End(false);
      return 0;
    case WM_CLOSE:
      if (rules_.Cancel()) End(false);
      // Returning here keeps the default handling from destroying the window, which is left to
      // End.
      return 0;
    default:
      break;
  }
  return Default(message, wParam, lParam);
}

}  // namespace tb::win32
