/*
 * Ties a C++ object to a system window, so that the window's messages arrive at the object's
 * virtual HandleMessage. A class is registered first, then Create passes the object along, and
 * Procedure stores its pointer in the window's user data on WM_NCCREATE. From then on that pointer
 * decides where a message goes: to the object while it is set, to the system's default handling
 * once it is cleared. Either side may go first, the object or the window.
 */
#include "win32/window_base.h"

#include "win32/resource_ids.h"

namespace tb::win32 {

WindowBase::~WindowBase() {
  if (hwnd_) {
    // The object goes first: the window's last messages must not reach it.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void WindowBase::RegisterWindowClass(const wchar_t* className, HBRUSH background,
                                     bool withProgramIcon) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // The first registration of a name stays in force: a later call with another background or icon
  // changes nothing.
  if (GetClassInfoExW(instance, className, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WindowBase::Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  if (withProgramIcon) {
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(TB_PROGRAM_ICON), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(TB_PROGRAM_ICON),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
  }
  RegisterClassExW(&windowClass);
}

void WindowBase::Create(const wchar_t* className, const wchar_t* caption, DWORD style,
                        DWORD exStyle, HWND parentOrOwner, int left, int top, int width,
                        int height) {
  // The result is not needed here: Procedure sets hwnd_ during this call, so handlers that run
  // before it returns can already use the handle.
  CreateWindowExW(exStyle, className, caption, style, left, top, width, height, parentOrOwner,
                  nullptr, GetModuleHandleW(nullptr), this);
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Default(message, wParam, lParam);
}

LRESULT CALLBACK WindowBase::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
  // attached yet.
  if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The window's last message. The handler still finds hwnd_ set; clearing it afterwards keeps the
  // destructor from destroying a window that no longer exists.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    const LRESULT result = window->HandleMessage(message, wParam, lParam);
    window->hwnd_ = nullptr;
    return result;
  }
  return window->HandleMessage(message, wParam, lParam);
}

HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle) {
  // For a child window the menu argument carries the control's id. The size is zero until the
  // caller places the control.
  return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace tb::win32
