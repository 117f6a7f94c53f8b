#pragma once
// Positions and sizes are given in pixels at 96 DPI and scaled to the monitor the window is on.

#include <windows.h>

namespace tb::win32 {

inline constexpr UINT kDesignDpi = 96;

// A rectangle at 96 DPI: left, top, width, height.
struct DesignRect {
  int left;
  int top;
  int width;
  int height;

  friend bool operator==(const DesignRect&, const DesignRect&) = default;
};

class Scale {
 public:
  explicit Scale(UINT dpi = kDesignDpi) : dpi_(dpi ? dpi : kDesignDpi) {}
  static Scale Of(HWND window);

  UINT Dpi() const { return dpi_; }
  int operator()(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), kDesignDpi); }

 private:
  UINT dpi_;
};

// Places a child control at its design rectangle, scaled.
void Place(HWND control, const DesignRect& rect, const Scale& scale);

// The outer size of a window whose client area has the design size, at the window's scale.
SIZE OuterSize(HWND window, int clientWidth, int clientHeight);

}  // namespace tb::win32
