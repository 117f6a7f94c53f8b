#pragma once
// What the engine reads in the encoder's log: the log's place, the known error messages and the
// progress time.

#include <filesystem>
#include <string>
#include <string_view>

namespace tb {

// One fixed name in the user's temporary folder, for every file and every running copy.
std::filesystem::path LogFilePath();

// Removes every ": " and turns a first letter a to z into upper case.
std::string NormalizeErrorText(std::string_view pattern);

// The normalised text of the first row of the error table whose pattern occurs in the log; the
// table's order decides, not the order in the log. Empty when none occurs.
std::string FindEncoderError(std::string_view log);

// The time of the newest progress line among the given lines, as the encoder wrote it.
std::string ExtractProgressTime(std::string_view lines);

}  // namespace tb
