// The platform layer on POSIX systems: waiting for descriptors, and the notice that a file grew.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "platform/waiting.h"

namespace tb::platform {

bool WaitForHandles(const std::vector<WaitHandle>& handles, std::uint32_t milliseconds) {
  std::vector<pollfd> descriptors;
  for (WaitHandle handle : handles) {
    if (handle != kNoWaitHandle) descriptors.push_back({static_cast<int>(handle), POLLIN, 0});
  }
  const int timeout = milliseconds > INT32_MAX ? INT32_MAX : static_cast<int>(milliseconds);
  // A signal cuts the wait short; the caller looks at what it wants and waits again.
  return ::poll(descriptors.data(), descriptors.size(), timeout) > 0;
}

FileWatch::FileWatch(const path& file) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return;
  if (::inotify_add_watch(fd, file.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_DONT_FOLLOW) < 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

FileWatch::~FileWatch() {
  if (handle_ != kNoWaitHandle) ::close(static_cast<int>(handle_));
}

void FileWatch::Clear() {
  if (handle_ == kNoWaitHandle) return;
  alignas(inotify_event) char events[4096];
  while (::read(static_cast<int>(handle_), events, sizeof events) > 0) {
  }
}

}  // namespace tb::platform
