#pragma once
// A long text shown read-only in a window of its own over its owner, modally, with a button that
// copies the whole text: a row's encoder log.

#include <windows.h>

#include <string>

#include "win32/fonts.h"
#include "win32/window_base.h"

namespace tb::win32 {

class TextViewer : public WindowBase {
 public:
  TextViewer(HWND owner, const std::string& title, const std::string& text);

  // Until Close, Escape or the close box; the owner takes no input meanwhile.
  void ShowModal();

  HWND TextBox() const { return text_; }
  HWND CopyButton() const { return copy_; }
  HWND CloseButton() const { return close_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void CopyText();

  HWND owner_;
  HWND text_ = nullptr;
  HWND copy_ = nullptr;
  HWND close_ = nullptr;
  Font font_;
  Font fixedFont_;
  bool showing_ = false;
};

// The text with every line end (CR LF, a CR or an LF alone) as CR LF, as an edit box shows lines.
std::wstring WithWindowsLineEnds(const std::wstring& text);

}  // namespace tb::win32
