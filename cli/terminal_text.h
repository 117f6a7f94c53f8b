#pragma once

#include <string>
#include <string_view>

namespace tb::cli {

// A text as a status line may show it: every control character (C0, DEL and C1) and every byte
// that is not part of valid UTF-8 written as an escape ("\n", "\t", "\r", "\xHH"), so that a file
// name can neither split a line nor drive the terminal. A backslash is doubled where it is not
// the path delimiter, so that the escapes cannot be mistaken for a name's own text.
std::string TerminalText(std::string_view text);

}  // namespace tb::cli
