#pragma once
// The windows' fonts, made at the character height the window was designed with and scaled to the
// window's DPI. Each is deleted with its holder.

#include <windows.h>

#include <string>

namespace tb::win32 {

struct FontStyle {
  bool bold = false;
  bool underline = false;
};

class Font {
 public:
  Font() = default;
  // A negative design height is a character height in pixels at 96 DPI, as the font was chosen.
  Font(const wchar_t* face, int designHeight, UINT dpi, FontStyle style = {});
  ~Font();
  Font(Font&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Font& operator=(Font&& other) noexcept;

  HFONT Handle() const { return handle_; }

 private:
  HFONT handle_ = nullptr;
};

// Gives the control the font, and asks it to redraw.
void SetControlFont(HWND control, const Font& font);
// The width of the text in that font, in pixels.
int TextWidth(HWND control, const Font& font, const std::wstring& text);

}  // namespace tb::win32
