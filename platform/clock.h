#pragma once
// The system's steady clock.

#include <cstdint>

namespace tb::platform {

// Milliseconds on a steady counter that wraps at 2^32, like the system tick count.
std::uint32_t TickCount();

}  // namespace tb::platform
