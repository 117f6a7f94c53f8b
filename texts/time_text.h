#pragma once
// Spans of time as the window and the command line say them.

#include <cstdint>
#include <string>

namespace tb {

// "0.4 s", "12 s", "1 min 5 s", "1 h 2 min": how long something took.
std::string ElapsedText(std::uint32_t milliseconds);
// "about 40 s left in all", "about 12 min left in all", "about 1 h 5 min left in all": the whole
// batch's time still to come.
std::string TimeLeftText(int seconds);

}  // namespace tb
