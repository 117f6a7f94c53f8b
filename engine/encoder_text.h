#pragma once
// The encoder's times as it writes them in its log ("01:02:03.45", "N/A"), read as seconds. (Its
// log's bytes become UTF-8 in the platform layer: on Windows they are in the ANSI code page.)

#include <cstdint>
#include <optional>
#include <string_view>

namespace tb {

// hours:minutes:seconds in whole seconds; the fraction of the seconds never counts. Blanks and
// control characters also separate fields. Empty for a text that is no time (fewer than three
// fields, a field that is no number, or more seconds than 32 bits hold); 0 for an empty text.
std::optional<std::int32_t> TimeTextToSeconds(std::string_view text);

// The text up to its first ".", or all of it.
std::string_view TextBeforeFirstDot(std::string_view text);

// A duration's or a progress line's time in whole seconds: the text before its first "." read as
// a time. Empty when that text is empty or no time ("N/A").
std::optional<std::int32_t> EncoderTimeSeconds(std::string_view time);
// The same time with its fraction of a second: for comparing with a file's own duration.
std::optional<double> EncoderTimeExactSeconds(std::string_view time);

}  // namespace tb
