#pragma once
// Text routines for reading the encoder's log.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// The text after the first start marker up to the next end marker; empty when either is missing.
// The end marker is looked for in a window as long as its position in the whole text, so a start
// marker within the text's first few characters can leave the window too short (and the result
// empty) on purpose: that is the routine's known behaviour.
std::string TextBetween(std::string_view text, std::string_view startMarker,
                        std::string_view endMarker);

// Up to count of the newest lines, newest first, each followed by CR LF. CR, LF and CR LF each end
// a line; a NUL ends the text. The text's first line is never taken.
std::string LastLines(std::string_view text, int count);

// hours:minutes:seconds in whole seconds; the fraction of the seconds never counts. Blanks and
// control characters also separate fields. Empty for a text that is no time (fewer than three
// fields, a field that is no number, or more seconds than 32 bits hold); 0 for an empty text.
std::optional<std::int32_t> TimeTextToSeconds(std::string_view text);

// The text up to its first ".", or all of it.
std::string_view TextBeforeFirstDot(std::string_view text);

// Only the ASCII letters a to z change.
std::string AsciiUpperCase(std::string_view text);

// The UTF-8 text with the capitals of the Latin, Greek and Cyrillic letters that drives ignoring
// letter case (FAT, exFAT) treat as one with their small letters turned small; every other
// character as it is.
std::string CaseFolded(std::string_view text);

}  // namespace tb

namespace tb {

// An error message as the error box shows it: with "." appended unless it already ends in a
// character whose code is 46 (".") or lower.
std::string ErrorBoxText(std::string_view message);

}  // namespace tb
