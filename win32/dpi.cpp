/*
 * Turns sizes designed at 96 DPI into pixels at a window's own DPI, for placing controls and
 * sizing whole windows.
 */
#include "win32/dpi.h"

namespace tb::win32 {

Scale Scale::Of(HWND window) {
  return Scale(GetDpiForWindow(window));
}

void Place(HWND control, const DesignRect& rect, const Scale& scale) {
  SetWindowPos(control, nullptr, scale(rect.left), scale(rect.top), scale(rect.width),
               scale(rect.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE OuterSize(HWND window, int clientWidth, int clientHeight) {
  const Scale scale = Scale::Of(window);
  RECT outer{0, 0, scale(clientWidth), scale(clientHeight)};
  AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), scale.Dpi());
  // The frame grows outwards from 0,0, so left and top can be negative and the size is a
  // difference.
  return {outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace tb::win32
