#pragma once
// A window of our own class whose messages go to a C++ object: the main window, the settings
// dialog, the panel of the dialog and the power-off countdown derive from it.

#include <windows.h>

namespace tb::win32 {

class WindowBase {
 public:
  WindowBase() = default;
  virtual ~WindowBase();
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND Handle() const { return hwnd_; }

 protected:
  // Registers the class once per process; later calls with the same name do nothing.
  static void RegisterWindowClass(const wchar_t* className, HBRUSH background,
                                  bool withProgramIcon);
  // The window is this object's from its first message on.
  void Create(const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
              HWND parentOrOwner, int left = CW_USEDEFAULT, int top = CW_USEDEFAULT,
              int width = CW_USEDEFAULT, int height = CW_USEDEFAULT);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

// Makes a child control of a system class; its geometry is set by whoever lays it out.
HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle = 0);

}  // namespace tb::win32
