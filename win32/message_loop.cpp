/*
 * Keeps a process-wide list of the windows that want dialog keys and offers a message to the
 * listed window it belongs to before translating and dispatching it the ordinary way. The waits
 * drain the queue through that same path.
 */
#include "win32/message_loop.h"
#include "platform/waiting.h"

#include <algorithm>

namespace tb::win32 {
namespace {

std::vector<HWND>& DialogWindows() {
  static std::vector<HWND> windows;
  return windows;
}

}  // namespace

void UseDialogKeys(HWND window) {
  if (std::ranges::find(DialogWindows(), window) == DialogWindows().end()) {
    DialogWindows().push_back(window);
  }
}

void StopDialogKeys(HWND window) {
  std::erase(DialogWindows(), window);
}

void DispatchWindowMessage(MSG& message) {
  for (HWND window : DialogWindows()) {
    if (message.hwnd == window || IsChild(window, message.hwnd)) {
      // The loop ends after this call either way, because a handler run inside it may call
      // StopDialogKeys and change the list being walked.
      if (IsDialogMessageW(window, &message)) return;
      break;
    }
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PeekMessageW has already taken the quit message out, so it is posted again with its exit
      // code.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchWindowMessage(message);
  }
}

void WaitForEvents(const std::vector<platform::WaitHandle>& handles, std::uint32_t milliseconds) {
  ProcessMessages();
  std::vector<HANDLE> waited;
  for (platform::WaitHandle handle : handles) {
    if (handle != platform::kNoWaitHandle && handle != 0) {
      waited.push_back(reinterpret_cast<HANDLE>(handle));
    }
  }
  // Input that came before the wait but was not yet taken wakes it too.
  MsgWaitForMultipleObjectsEx(static_cast<DWORD>(std::min<std::size_t>(waited.size(), 63)),
                              waited.data(), milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  ProcessMessages();
}

}  // namespace tb::win32
