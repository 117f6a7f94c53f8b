/*
 * Turns the encoder's clock texts into seconds, with an empty result for a text that is no time.
 * The text is cut at its first dot and split into three fields, which are parsed and summed as
 * hours, minutes and seconds. The exact reading starts from those whole seconds and adds the
 * decimals, so both readings accept and refuse the same texts.
 */
#include "engine/encoder_text.h"

#include <limits>

namespace tb {
namespace {

// Blanks and control characters (codes 1 to 32) separate the fields of a time text.
bool IsBlank(char c) {
  return c >= 1 && c <= 32;
}

std::optional<std::int64_t> WholeNumber(std::string_view field) {
  std::size_t at = 0;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
  // An empty field or a lone sign is no number.
  if (at == field.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return std::nullopt;
    value = value * 10 + (field[at] - '0');
    // Tested after each digit, so the next multiplication by ten stays far inside 64 bits however
    // long the field is.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return negative ? -value : value;
}

// Seconds may carry a fraction, which never counts.
std::optional<std::int64_t> WholeSeconds(std::string_view field) {
  const std::size_t dot = field.find('.');
  if (dot == std::string_view::npos) return WholeNumber(field);
  std::string_view fraction = field.substr(dot + 1);
  for (char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::string_view whole = field.substr(0, dot);
  // With no digits before the dot, ".5" counts as 0 while "." alone is refused.
  if (whole.empty() || whole == "+" || whole == "-") {
    return fraction.empty() ? std::nullopt : std::optional<std::int64_t>(0);
  }
  return WholeNumber(whole);
}

}  // namespace

std::optional<std::int32_t> TimeTextToSeconds(std::string_view text) {
  if (text.empty()) return 0;
  // Cut after the test for empty, so a text that starts with a NUL finds no field and is refused
  // instead of giving 0.
  text = text.substr(0, text.find('\0'));
  std::string_view fields[3];
  int found = 0;
  std::size_t at = 0;
  while (found < 3) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size()) break;
    const std::size_t begin = at;
    while (at < text.size() && text[at] != ':' && !IsBlank(text[at])) ++at;
    fields[found++] = text.substr(begin, at - begin);
    while (at < text.size() && IsBlank(text[at])) ++at;
    // Takes one colon at most: "1::2" gets an empty middle field, which WholeNumber refuses.
    if (at < text.size() && text[at] == ':') ++at;
  }
  // Whatever follows the third field is ignored.
  if (found < 3) return std::nullopt;
  const auto hours = WholeNumber(fields[0]);
  const auto minutes = WholeNumber(fields[1]);
  const auto seconds = WholeSeconds(fields[2]);
  if (!hours || !minutes || !seconds) return std::nullopt;
  const std::int64_t total = *hours * 3600 + *minutes * 60 + *seconds;
  if (total < std::numeric_limits<std::int32_t>::min() ||
      total > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(total);
}

std::string_view TextBeforeFirstDot(std::string_view text) {
  return text.substr(0, text.find('.'));
}

std::optional<std::int32_t> EncoderTimeSeconds(std::string_view time) {
  const std::string_view whole = TextBeforeFirstDot(time);
  // Needed because TimeTextToSeconds reads an empty text as 0, so ".5" would pass as a time.
  if (whole.empty()) return std::nullopt;
  return TimeTextToSeconds(whole);
}

std::optional<double> EncoderTimeExactSeconds(std::string_view time) {
  const std::optional<std::int32_t> whole = EncoderTimeSeconds(time);
  if (!whole) return std::nullopt;
  double seconds = *whole;
  const std::size_t dot = time.find('.');
  double place = 0.1;
  // "01:02:03.45" gives 3723, then adds 0.4 and 0.05. The dot is tested first because npos + 1
  // wraps round to 0.
  for (std::size_t at = dot + 1; dot != std::string_view::npos && at < time.size(); ++at) {
    if (time[at] < '0' || time[at] > '9') break;
    seconds += (time[at] - '0') * place;
    place /= 10;
  }
  return seconds;
}

}  // namespace tb
