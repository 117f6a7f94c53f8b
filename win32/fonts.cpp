/*
 * Creates, owns and applies GDI fonts scaled from 96 DPI, and measures text in them.
 */
#include "win32/fonts.h"

#include <utility>

#include "win32/dpi.h"

namespace tb::win32 {

Font::Font(const wchar_t* face, int designHeight, UINT dpi, FontStyle style) {
  LOGFONTW font{};
  const Scale scale(dpi);
  // The sign picks character height (negative) or cell height (positive), so it must survive
  // scaling: -11 at 144 DPI gives -17.
  font.lfHeight = designHeight < 0 ? -scale(-designHeight) : scale(designHeight);
  font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = style.underline;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  handle_ = CreateFontIndirectW(&font);
}

Font::~Font() {
  if (handle_) DeleteObject(handle_);
}

Font& Font::operator=(Font&& other) noexcept {
  // The old handle passes to the other object, whose destructor deletes it.
  std::swap(handle_, other.handle_);
  return *this;
}

void SetControlFont(HWND control, const Font& font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
}

int TextWidth(HWND control, const Font& font, const std::wstring& text) {
  HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, font.Handle());
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The font must leave the DC before release, or deleting it later could fail.
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return size.cx;
}

}  // namespace tb::win32
