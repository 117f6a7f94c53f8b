#include "win32/middle_elided_path.h"

#include <algorithm>

namespace tb::win32 {
namespace {

constexpr const wchar_t* kEllipsis = L"...";

bool Fits(HDC dc, const std::wstring& text, int width) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx <= width;
}

// The longest start of the text, at most `most` characters, for which the shortened text still
// fits; -1 when not even none does.
template <class Shortened>
int LongestStart(HDC dc, int most, int width, Shortened shortened) {
  if (!Fits(dc, shortened(0), width)) return -1;
  int low = 0;
  int high = most;
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (Fits(dc, shortened(middle), width)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace

std::wstring MiddleElidedPath(HDC dc, const std::wstring& path, int width) {
  if (Fits(dc, path, width)) return path;
  const std::size_t separator = path.find_last_of(L"\\/");
  const std::size_t nameAt = separator == std::wstring::npos ? 0 : separator;
  const std::wstring name = path.substr(nameAt);
  const int start = LongestStart(dc, static_cast<int>(nameAt), width, [&](int count) {
    return path.substr(0, static_cast<std::size_t>(count)) + kEllipsis + name;
  });
  if (start >= 0) {
    return path.substr(0, static_cast<std::size_t>(start)) + kEllipsis + name;
  }
  // Not even "...\name" fits: as much of the name as does.
  const std::wstring bare = separator == std::wstring::npos ? path : path.substr(separator + 1);
  const int kept = LongestStart(dc, static_cast<int>(bare.size()), width, [&](int count) {
    return bare.substr(0, static_cast<std::size_t>(count)) + kEllipsis;
  });
  return bare.substr(0, static_cast<std::size_t>(std::max(kept, 0))) + kEllipsis;
}

}  // namespace tb::win32
