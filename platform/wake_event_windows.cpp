#include "platform/wake_event.h"
#include "platform/windows_internal.h"

namespace tb::platform {

WakeEvent::WakeEvent() {
  // Manual reset: it stays signalled for every wait until it is cleared.
  if (HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    handle_ = reinterpret_cast<WaitHandle>(event);
  }
}

WakeEvent::~WakeEvent() {
  if (handle_ != kNoWaitHandle) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

void WakeEvent::Ring() {
  if (handle_ != kNoWaitHandle) SetEvent(reinterpret_cast<HANDLE>(handle_));
}

void WakeEvent::Clear() {
  if (handle_ != kNoWaitHandle) ResetEvent(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace tb::platform
