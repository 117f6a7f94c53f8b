#pragma once
// Powering the computer off at the end of a batch.

namespace tb::platform {

// Asks the system to power off at once, closing other programs without asking them (the user has
// seen the countdown); true when the request was taken. Where the system has no portable call
// (POSIX), false: the desktop window asks the session's login manager itself.
bool PowerOff();

}  // namespace tb::platform
