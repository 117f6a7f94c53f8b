#pragma once
// Text routines that are no one layer's own: ASCII letter case and the error box's full stop.

#include <string>
#include <string_view>

namespace tb {

// Only the ASCII letters a to z change.
std::string AsciiUpperCase(std::string_view text);

// Only the ASCII letters A to Z change.
std::string AsciiLowerCase(std::string_view text);

// An error message as the error box shows it: with "." appended unless it already ends in a
// character whose code is 46 (".") or lower.
std::string ErrorBoxText(std::string_view message);

}  // namespace tb
