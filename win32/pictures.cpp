/*
 * Decodes picture resources into arrays of premultiplied pixels, combines them in memory and turns
 * the result into a GDI bitmap. LoadPicture yields Pixels, Cut and Draw compose them with clipping
 * at the edges, and Bitmap copies the finished array into a DIB section that it owns. Blending
 * happens only in Draw; Paint copies without looking at alpha, so transparency has to be resolved
 * before a Bitmap is made.
 */
#include "win32/pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tb::win32 {
namespace {

// Releases a COM interface when it goes out of scope.
template <class Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  Interface** out() { return &pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

// COM for the time of one load, whatever the caller has done about it.
class ComScope {
 public:
  // S_FALSE, meaning COM was already initialised on this thread, also counts as success and needs
  // its own CoUninitialize. A failure, such as a thread already in the other threading mode, must
  // not be balanced.
  ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

// COLORREF keeps red in the low byte, while the pixels keep blue there, so the two swap: RGB(255,
// 128, 0) is 0x000080FF and becomes 0xFFFF8000. With alpha at 255, multiplying by it would change
// nothing.
std::uint32_t Premultiplied(COLORREF colour) {
  return 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

}  // namespace

Pixels Pixels::Filled(int width, int height, COLORREF colour) {
  Pixels pixels{width, height, {}};
  pixels.bgra.assign(static_cast<std::size_t>(width) * height, Premultiplied(colour));
  return pixels;
}

Pixels Pixels::Cut(int left, int top, int width, int height) const {
  Pixels part{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int fromX = left + x;
      const int fromY = top + y;
      // The part starts zeroed, so a skipped pixel stays transparent: Cut(-2, 0, 4, 1) leaves its
      // first two pixels at 0.
      if (fromX < 0 || fromY < 0 || fromX >= this->width || fromY >= this->height) continue;
      part.bgra[static_cast<std::size_t>(y) * width + x] =
          bgra[static_cast<std::size_t>(fromY) * this->width + fromX];
    }
  }
  return part;
}

void Pixels::Draw(const Pixels& picture, int left, int top) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int toX = left + x;
      const int toY = top + y;
      if (toX < 0 || toY < 0 || toX >= width || toY >= height) continue;
      const std::uint32_t over = picture.bgra[static_cast<std::size_t>(y) * picture.width + x];
      std::uint32_t& under = bgra[static_cast<std::size_t>(toY) * width + toX];
      // Premultiplied "over": each channel is the picture's plus what its alpha lets through.
      const std::uint32_t through = 255 - (over >> 24);
      std::uint32_t result = 0;
      // Alpha goes through the same sum as the colours, so an opaque pixel beneath stays opaque.
      // Adding 127 rounds the division to nearest: 128 at alpha 128 over 255 gives 128 + (255 *
      // 127 + 127) / 255 = 128 + 127 = 255. The clamp keeps a larger sum from spilling into the
      // next channel.
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t channel =
            ((over >> shift) & 0xFF) + (((under >> shift) & 0xFF) * through + 127) / 255;
        result |= std::min<std::uint32_t>(channel, 255) << shift;
      }
      under = result;
    }
  }
}

Pixels LoadPicture(int resourceId, double factor) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  const DWORD size = SizeofResource(module, found);

  // Declared before the interface pointers so that it is destroyed after them: they must be
  // released while COM is still initialised.
  ComScope com;
  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
  ComPointer<IWICBitmapScaler> scaler;
  ComPointer<IWICFormatConverter> converter;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()))) ||
      FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out()))) {
    return {};
  }
  UINT width = 0;
  UINT height = 0;
  frame->GetSize(&width, &height);
  IWICBitmapSource* source = frame.get();
  if (factor != 1.0) {
    // Rounded to whole pixels but never to zero: a width of 101 at 1.25 gives 126, and a width of
    // 1 at 0.25 still gives 1.
    const UINT scaledWidth = std::max(1u, static_cast<UINT>(std::lround(width * factor)));
    const UINT scaledHeight = std::max(1u, static_cast<UINT>(std::lround(height * factor)));
    if (SUCCEEDED(factory->CreateBitmapScaler(scaler.out())) &&
        SUCCEEDED(scaler->Initialize(frame.get(), scaledWidth, scaledHeight,
                                     WICBitmapInterpolationModeFant))) {
      // Size and source change together, and only once the scaler is ready; if it fails, the
      // picture is still delivered at its natural size.
      source = scaler.get();
      width = scaledWidth;
      height = scaledHeight;
    }
  }
  if (FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return {};
  }
  Pixels pixels{static_cast<int>(width), static_cast<int>(height),
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.bgra.size() * 4),
                                   reinterpret_cast<BYTE*>(pixels.bgra.data())))) {
    return {};
  }
  return pixels;
}

// Empty pixels leave the handle null, which Paint and the destructor accept. The size is recorded
// even then.
Bitmap::Bitmap(const Pixels& pixels) : size_{pixels.width, pixels.height} {
  if (pixels.bgra.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  handle_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (handle_) std::copy(pixels.bgra.begin(), pixels.bgra.end(), static_cast<std::uint32_t*>(bits));
}

Bitmap::~Bitmap() {
  if (handle_) DeleteObject(handle_);
}

// The old handle passes to the other object, whose destructor deletes it.
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  std::swap(handle_, other.handle_);
  std::swap(size_, other.size_);
  return *this;
}

void Bitmap::Paint(HDC dc, const RECT& area) const {
  if (!handle_) return;
  HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(source, handle_);
  BitBlt(dc, area.left, area.top, std::min<LONG>(size_.cx, area.right - area.left),
         std::min<LONG>(size_.cy, area.bottom - area.top), source, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before that DC is deleted, so that it can be selected
  // again at the next paint.
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace tb::win32
