// The platform layer on Windows: waiting for handles. A file that another process writes gives
// no cheap notice of its growth here, so a file watch has no handle and the waiter looks again.

#include "platform/waiting.h"
#include "platform/windows_internal.h"

namespace tb::platform {

bool WaitForHandles(const std::vector<WaitHandle>& handles, std::uint32_t milliseconds) {
  std::vector<HANDLE> waited;
  for (WaitHandle handle : handles) {
    if (handle != kNoWaitHandle && handle != 0) waited.push_back(reinterpret_cast<HANDLE>(handle));
  }
  if (waited.empty()) {
    Sleep(milliseconds);
    return false;
  }
  const DWORD result =
      WaitForMultipleObjects(static_cast<DWORD>(waited.size()), waited.data(), FALSE, milliseconds);
  return result < WAIT_OBJECT_0 + waited.size();
}

FileWatch::FileWatch(const path&) {}

FileWatch::~FileWatch() = default;

void FileWatch::Clear() {}

}  // namespace tb::platform
