#include "platform/windows_command_line.h"

namespace tb {

std::string QuoteWindowsArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Backslashes before a quote are escapes: double them, then escape the quote itself.
      quoted.append(2 * backslashes + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Before the closing quote they would escape it: double them.
  quoted.append(2 * backslashes, '\\');
  quoted += '"';
  return quoted;
}

std::string BuildWindowsCommandLine(const std::string& program,
                                    const std::vector<std::string>& arguments) {
  // The first word is split by other rules (no escapes at all), so it is simply quoted.
  std::string line = "\"" + program + "\"";
  for (const std::string& argument : arguments) line += " " + QuoteWindowsArgument(argument);
  return line;
}

}  // namespace tb
