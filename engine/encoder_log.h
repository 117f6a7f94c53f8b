#pragma once
// What the engine looks for in the encoder's log: the log's place and the known error messages.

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

}  // namespace tb
