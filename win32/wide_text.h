#pragma once
// The windows' texts are UTF-8 in the rules and UTF-16 for the system.

#include <string>
#include <string_view>

namespace tb::win32 {

std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace tb::win32
