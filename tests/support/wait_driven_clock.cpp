/*
 * Keeps a clock that moves only when a wait times out. With 30 ms of allowance left, a wait of 50
 * moves it by 30, and later waits leave it still until RunFor grants more.
 */
#include "tests/support/wait_driven_clock.h"

#include <algorithm>

namespace tb::test {

std::uint32_t WaitDrivenClock::TickCount() {
  const std::lock_guard hold(lock_);
  return now_;
}

bool WaitDrivenClock::WaitForHandles(const std::vector<platform::WaitHandle>& handles,
                                     std::uint32_t milliseconds) {
  if (System::WaitForHandles(handles, milliseconds)) return true;
  const std::lock_guard hold(lock_);
  const std::uint32_t step = std::min(milliseconds, allowance_);
  now_ += step;
  allowance_ -= step;
  return false;
}

void WaitDrivenClock::RunFor(std::uint32_t milliseconds) {
  const std::lock_guard hold(lock_);
  allowance_ = milliseconds;
}

}  // namespace tb::test
