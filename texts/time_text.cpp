/*
 * Words a span of time in units that grow with it, in whole-number arithmetic.
 */
#include "texts/time_text.h"

#include <algorithm>
#include <cstdio>

namespace tb {

std::string ElapsedText(std::uint32_t milliseconds) {
  if (milliseconds < 10000) {
    char text[16];
    // Tenths are cut, not rounded: 9999 ms reads "9.9 s", never "10.0 s".
    std::snprintf(text, sizeof text, "%u.%u s", milliseconds / 1000, milliseconds % 1000 / 100);
    return text;
  }
  // Rounded before the unit is chosen, so 59500 ms becomes 60 and reads "1 min 0 s", not "60 s".
  const std::uint32_t seconds = (milliseconds + 500) / 1000;
  if (seconds < 60) return std::to_string(seconds) + " s";
  if (seconds < 3600) {
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
  }
  return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
}

std::string TimeLeftText(int seconds) {
  constexpr const char* kInAll = " left in all";
  if (seconds < 60) {
    // Rounded up to five seconds: a count that ticks each second only looks precise.
    return "about " + std::to_string(std::max(5, (seconds + 4) / 5 * 5)) + " s" + kInAll;
  }
  // Nearest minute: 3570 s gives 60, which reads "about 1 h left in all".
  const int minutes = (seconds + 30) / 60;
  if (minutes < 60) return "about " + std::to_string(minutes) + " min" + kInAll;
  const int hours = minutes / 60;
  const int rest = minutes % 60;
  return "about " + std::to_string(hours) + " h" +
         (rest ? " " + std::to_string(rest) + " min" : "") + kInAll;
}

}  // namespace tb
