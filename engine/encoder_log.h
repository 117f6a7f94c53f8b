#pragma once
// What the engine reads in the encoder's log: the log's place, the known error messages and the
// progress time.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// One fixed name inside the program's own temporary folder, for every file; empty when that
// folder cannot be made.
std::filesystem::path LogFilePath();

// The encoder's message for a source without sound: the run then gives the output a silent track.
inline constexpr std::string_view kNoSoundInSource = "Stream map '0:a:0' matches no streams";

// The patterns of the known error messages, case-sensitive, in the order in which they win.
const std::vector<std::string_view>& EncoderErrorPatterns();

// Removes every ": " and turns a first letter a to z into upper case.
std::string NormalizeErrorText(std::string_view pattern);

// The normalised text of the first row of the error table whose pattern occurs in the text; the
// table's order decides, not the order in the text. Empty when none occurs. (The run looks only at
// the log's message text, see EncoderLogScanner.)
std::string FindEncoderError(std::string_view log);

// The time of the newest progress line among the given lines, as the encoder wrote it.
std::string ExtractProgressTime(std::string_view lines);

}  // namespace tb
