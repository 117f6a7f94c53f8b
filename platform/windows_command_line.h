#pragma once
// The command line of a Windows program, built from its argument list so that the Microsoft C
// runtime (and CommandLineToArgvW) split it back into exactly those arguments. Plain text work,
// kept apart from the Win32 calls so that its cases can be checked on any system.

#include <string>
#include <vector>

namespace tb {

// One argument as it must stand on the command line: unchanged when it holds no blank, tab, line
// break or quote and is not empty; otherwise quoted, with each quote escaped and the backslashes
// before a quote or before the closing quote doubled. Other characters (%, ^, &, <, |) mean
// nothing without a command interpreter and pass as they are.
std::string QuoteWindowsArgument(const std::string& argument);

// The program's path, always quoted (a path holds no quote), then each argument quoted as above,
// separated by single blanks. UTF-8 in, UTF-8 out: the special characters are all ASCII.
std::string BuildWindowsCommandLine(const std::string& program,
                                    const std::vector<std::string>& arguments);

}  // namespace tb
