#pragma once
// The window's pictures: PNG images with alpha, kept as resources and decoded with the Windows
// Imaging Component. Each is laid over what lies beneath it on the window once, when the window
// is laid out, so that painting is a plain copy.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tb::win32 {

// Pixels in BGRA order with premultiplied alpha, row by row from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgra;

  static Pixels Filled(int width, int height, COLORREF colour);
  // The part at that place, the size given; what lies outside is transparent.
  Pixels Cut(int left, int top, int width, int height) const;
  // Lays the picture over these pixels with its top-left corner at that place.
  void Draw(const Pixels& picture, int left, int top);
};

// The PNG resource decoded and scaled by the factor (1 keeps its natural size); empty when it
// cannot be read.
Pixels LoadPicture(int resourceId, double factor);

// An opaque bitmap of the pixels, for painting with BitBlt and for pattern brushes.
class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(const Pixels& pixels);
  ~Bitmap();
  Bitmap(Bitmap&& other) noexcept : handle_(other.handle_), size_(other.size_) {
    other.handle_ = nullptr;
  }
  Bitmap& operator=(Bitmap&& other) noexcept;

  HBITMAP Handle() const { return handle_; }
  SIZE Size() const { return size_; }
  // Copies the bitmap into the rectangle from its top-left corner, clipped to the rectangle.
  void Paint(HDC dc, const RECT& area) const;

 private:
  HBITMAP handle_ = nullptr;
  SIZE size_{};
};

}  // namespace tb::win32
