#pragma once
// Makes a window's controls from its layout table (window/control_layout.h) with the system's own
// control classes; the view places them at its DPI and wires them.

#include <windows.h>

#include "win32/dpi.h"
#include "win32/fonts.h"
#include "window/control_layout.h"

namespace tb::win32 {

// A control's identifier in WM_COMMAND: its id's place in the window's enum, clear of IDOK and
// IDCANCEL, which the dialog keys send.
inline constexpr int kFirstControlId = 100;
template <class Id>
constexpr int ControlIdOf(Id id) {
  return kFirstControlId + static_cast<int>(id);
}

// A visible child control of the kind's system class; commonStyle is the window's own addition
// to every control's style. A panel is a window of the view's own class, not made here.
HWND CreateControlOfKind(HWND parent, window::ControlKind kind, const char* text, bool tabStop,
                         bool enabled, int id, DWORD commonStyle);

// The arrows of a spin box's edit (made by CreateControlOfKind): they step its number within the
// range, keep its text, and take the Up and Down keys in it. They stand at the edit's right end
// and narrow it by their width; after the edit is placed again, UDM_SETBUDDY puts them back.
HWND AttachUpDown(HWND edit, int lowest, int highest, int value);

// Pictures, lines and labels take no focus and lie on top of the others.
bool LiesOnTop(window::ControlKind kind);

inline DesignRect DesignRectOf(const window::LayoutRect& rect) {
  return {rect.left, rect.top, rect.width, rect.height};
}
inline COLORREF ColourRef(const window::Colour& colour) {
  return RGB(colour.red, colour.green, colour.blue);
}
inline FontStyle FontStyleOf(const window::ControlFont& font) {
  return {.bold = font.bold, .underline = font.underline};
}

}  // namespace tb::win32
