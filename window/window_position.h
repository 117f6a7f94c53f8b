#pragma once
// Where a window appears: the main window centred on the work area the first time it shows, the
// settings dialog centred over the main window each time. The views supply the rectangles in
// screen pixels, outer frames included.

namespace tb::window {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The top-left corner of an outer frame of that size centred on the area; the halves of the
// differences are truncated toward zero.
constexpr ScreenPoint CentredOn(const ScreenRect& area, int width, int height) {
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2};
}

// The main window on the work area of its monitor (the screen without the taskbar or panels).
constexpr ScreenPoint CentredOnWorkArea(const ScreenRect& workArea, int width, int height) {
  return CentredOn(workArea, width, height);
}

// The top-left corner of the dialog's outer frame over the window's outer frame: centred, but
// never left of or above the desktop's top-left corner.
constexpr ScreenPoint CentredOver(const ScreenRect& window, int dialogWidth, int dialogHeight,
                                  ScreenPoint desktopTopLeft) {
  const ScreenPoint at = CentredOn(window, dialogWidth, dialogHeight);
  return {at.x < desktopTopLeft.x ? desktopTopLeft.x : at.x,
          at.y < desktopTopLeft.y ? desktopTopLeft.y : at.y};
}

}  // namespace tb::window
