/*
 * Wakes sleepers by leaving a descriptor readable: Ring writes to it, and it stays readable until
 * Clear has read it empty. On Linux one eventfd serves for both directions; elsewhere a pipe is
 * read at handle_ and written at writer_.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "platform/wake_event.h"

#if defined(__linux__)
#include <sys/eventfd.h>
#endif

namespace tb::platform {

WakeEvent::WakeEvent() {
#if defined(__linux__)
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd >= 0) handle_ = fd;
#else
  int ends[2];
  if (::pipe(ends) == 0) {
    for (int end : ends) {
      ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
      ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    handle_ = ends[0];
    writer_ = ends[1];
  }
#endif
}

WakeEvent::~WakeEvent() {
  if (handle_ != kNoWaitHandle) ::close(static_cast<int>(handle_));
  if (writer_ != kNoWaitHandle) ::close(static_cast<int>(writer_));
}

void WakeEvent::Ring() {
  if (handle_ == kNoWaitHandle) return;
  const std::uint64_t one = 1;
  // An eventfd refuses a write of fewer than eight bytes, while a pipe needs just one.
  const int fd = static_cast<int>(writer_ != kNoWaitHandle ? writer_ : handle_);
  // A full pipe or counter is rung already.
  [[maybe_unused]] const auto written =
      ::write(fd, &one, writer_ != kNoWaitHandle ? 1 : sizeof one);
}

void WakeEvent::Clear() {
  if (handle_ == kNoWaitHandle) return;
  char bytes[64];
  // The descriptor does not block, so the read fails once nothing is left and the loop ends; a
  // blocking one would hang here.
  while (::read(static_cast<int>(handle_), bytes, sizeof bytes) > 0) {
  }
}

}  // namespace tb::platform
