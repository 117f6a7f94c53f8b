// Powering off on POSIX systems.

#include "platform/power.h"

namespace tb::platform {

bool PowerOff() {
  // No portable call: the desktop window asks the session's login manager itself.
  return false;
}
}  // namespace tb::platform
