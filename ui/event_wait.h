#pragma once

#include <cstdint>
#include <vector>

#include "util/platform.h"

namespace tb::ui {

// Runs the pending events, then sleeps in the event loop until another event comes, one of the
// handles is signalled, or the time has passed; the events that came are run before it returns.
void WaitForEventsOrHandles(const std::vector<platform::WaitHandle>& handles,
                            std::uint32_t milliseconds);

}  // namespace tb::ui
