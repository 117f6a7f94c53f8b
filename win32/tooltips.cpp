/*
 * Wraps one system tooltip control that serves many controls of a window. Add and HintOf identify
 * a tool by the same pair, the window and the control's handle, so both must fill in hwnd and uId
 * alike.
 */
#include "win32/tooltips.h"

#include <commctrl.h>

namespace tb::win32 {

Tooltips::Tooltips(HWND window)
    : window_(window),
      tooltip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr)) {}

Tooltips::~Tooltips() {
  // The tooltip is owned by the window and is destroyed with it, so it may be gone already.
  if (IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

void Tooltips::Add(HWND control, const std::wstring& hint) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself; nobody has to relay
  // them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(hint.c_str());
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring Tooltips::HintOf(HWND control) const {
  wchar_t text[256] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text;
  SendMessageW(tooltip_, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  return text;
}

}  // namespace tb::win32
