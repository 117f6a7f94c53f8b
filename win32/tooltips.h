#pragma once
// The hints of a window's controls: one tooltip control shows the hint of the control the pointer
// rests on.

#include <windows.h>

#include <string>

namespace tb::win32 {

class Tooltips {
 public:
  explicit Tooltips(HWND window);
  ~Tooltips();
  Tooltips(const Tooltips&) = delete;
  Tooltips& operator=(const Tooltips&) = delete;

  // The control's hint; a static control must have SS_NOTIFY to see the pointer.
  void Add(HWND control, const std::wstring& hint);
  // The hint of the control, as the tooltip control holds it.
  std::wstring HintOf(HWND control) const;
  HWND Handle() const { return tooltip_; }

 private:
  HWND window_;
  HWND tooltip_;
};

}  // namespace tb::win32
