// The steady clock on Windows: the system tick count.

#include "platform/clock.h"
#include "platform/windows_internal.h"

namespace tb::platform {

std::uint32_t TickCount() {
  return GetTickCount();
}

}  // namespace tb::platform
