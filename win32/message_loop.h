#pragma once
// The program's one way of running window messages: the message loop, and the dispatch and the
// waits of the tools and tests that drive windows. The keys of dialog navigation (Tab, the arrows,
// the space bar on a button) work in every window that asks for them.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/waiting.h"

namespace tb::win32 {

// Tab and the other dialog keys move through this window's controls, until it is destroyed.
void UseDialogKeys(HWND window);
void StopDialogKeys(HWND window);

// Runs one message as the program's loops do.
void DispatchWindowMessage(MSG& message);
// Runs every pending message. A quit request is left in the queue for the program's loop.
void ProcessMessages();
// Runs every pending message, then sleeps until a message comes, one of the handles is
// signalled or the time has passed, and runs what came.
void WaitForEvents(const std::vector<platform::WaitHandle>& handles, std::uint32_t milliseconds);
// Runs messages until the condition holds or a quit request comes (left in the queue). The
// condition is looked at after every message.
template <class Condition>
void RunMessagesUntil(Condition done) {
  MSG message;
  while (!done()) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchWindowMessage(message);
  }
}

}  // namespace tb::win32
