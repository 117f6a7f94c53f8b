#pragma once
// A handle that one thread rings to wake others that sleep in WaitForHandles: an eventfd on
// Linux, a pipe on other POSIX systems, an event object on Windows (manual reset). It stays rung
// until Clear, so that every thread waiting on it wakes, however many, and so does each that
// waits on it later.

#include "platform/waiting.h"

namespace tb::platform {

class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  // From any thread.
  void Ring();
  void Clear();
  WaitHandle Handle() const { return handle_; }

 private:
  WaitHandle handle_ = kNoWaitHandle;
  // The pipe's writing end, where there is no eventfd.
  WaitHandle writer_ = kNoWaitHandle;
};

}  // namespace tb::platform
