#pragma once
// What the encoder's messages mean to the engine, in one place: the known errors that end a row
// as soon as the encoder writes them, the message that asks for a silent track, the messages of an
// output file left unfinished, and what the encoder's (or the system's) words tell of why a row
// failed. The scanner finds the messages in
// the log (encoder_log_scanner.h); the front ends put the causes into words.

#include <string>
#include <string_view>
#include <vector>

#include "engine/row_outcome.h"

namespace tb {

// The encoder's message for a source without sound: the run then gives the output a silent track.
inline constexpr std::string_view kNoSoundInSource = "Stream map '0:a:0' matches no streams";

// The patterns of the known error messages, case-sensitive, in the order in which they win.
const std::vector<std::string_view>& EncoderErrorPatterns();

// Removes every ": " and turns a first letter a to z into upper case.
std::string NormalizeErrorText(std::string_view pattern);

// Whether the message says that the encoder could not finish writing or closing an output file.
bool IsOutputFileError(std::string_view message);

// The cause that the words tell, where they tell a known one: the first of the causes, in the
// order in which FailureCause lists them, one of whose known parts stands in the words.
FailureCause CauseIn(std::string_view words);
// Whether one of the cause's known parts stands in the words.
bool Mentions(std::string_view words, FailureCause cause);

}  // namespace tb
