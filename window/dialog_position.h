#pragma once
// Where the settings dialog appears each time it is shown: centred over the main window.

namespace tb::window {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The top-left corner of the dialog's outer frame for the window's outer frame (left, top, width,
// height): the halves of the differences are truncated toward zero, and the dialog never starts
// left of or above the desktop's top-left corner.
constexpr ScreenPoint CentredOver(int windowLeft, int windowTop, int windowWidth, int windowHeight,
                                  int dialogWidth, int dialogHeight, ScreenPoint desktopTopLeft) {
  const int left = windowLeft + (windowWidth - dialogWidth) / 2;
  const int top = windowTop + (windowHeight - dialogHeight) / 2;
  return {left < desktopTopLeft.x ? desktopTopLeft.x : left,
          top < desktopTopLeft.y ? desktopTopLeft.y : top};
}

}  // namespace tb::window
