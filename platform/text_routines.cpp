#include "platform/text_routines.h"

#include <limits>

namespace tb {
namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Blanks and control characters (codes 1 to 32) separate the fields of a time text.
bool IsBlank(char c) {
  return c >= 1 && c <= 32;
}

std::optional<std::int64_t> WholeNumber(std::string_view field) {
  std::size_t at = 0;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
  if (at == field.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return std::nullopt;
    value = value * 10 + (field[at] - '0');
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
  if (whole.empty() || whole == "+" || whole == "-") {
    return fraction.empty() ? std::nullopt : std::optional<std::int64_t>(0);
  }
  return WholeNumber(whole);
}

}  // namespace

std::string TextBetween(std::string_view text, std::string_view startMarker,
                        std::string_view endMarker) {
  const std::size_t start = text.find(startMarker);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(endMarker, start + 1);
  if (end == std::string_view::npos) return {};
  // The window's length is the end marker's 1-based position in the whole text.
  const std::size_t windowStart = std::min(start + startMarker.size(), text.size());
  const std::string_view window = text.substr(windowStart, end + 1);
  const std::size_t inWindow = window.find(endMarker);
  if (inWindow == std::string_view::npos) return {};
  return std::string(window.substr(0, inWindow));
}

std::string LastLines(std::string_view text, int count) {
  text = text.substr(0, text.find('\0'));
  std::size_t end = text.size();
  // A line end at the very end of the text starts no further line.
  if (end > 0 && text[end - 1] == '\n') {
    end -= (end > 1 && text[end - 2] == '\r') ? 2 : 1;
  } else if (end > 0 && text[end - 1] == '\r') {
    end -= 1;
  }
  if (text.empty()) return {};
  std::string result;
  for (int taken = 0; taken < count; ++taken) {
    std::size_t begin = end;
    while (begin > 0 && !IsLineEnd(text[begin - 1])) --begin;
    if (begin == 0) break;  // the first line is never taken
    result.append(text.substr(begin, end - begin));
    result.append("\r\n");
    end = begin - 1;
    if (text[end] == '\n' && end > 0 && text[end - 1] == '\r') --end;
  }
  return result;
}

std::optional<std::int32_t> TimeTextToSeconds(std::string_view text) {
  if (text.empty()) return 0;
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
    if (at < text.size() && text[at] == ':') ++at;
  }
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

std::string AsciiUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string CaseFolded(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // Two-byte characters only: the letters that have a small form are there.
    if (lead < 0x80 || (lead & 0xE0) != 0xC0 || at + 1 >= text.size()) {
      folded += (lead >= 'A' && lead <= 'Z') ? static_cast<char>(lead - 'A' + 'a') : text[at];
      ++at;
      continue;
    }
    char32_t c = (char32_t(lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
      c += 0x20;  // Latin-1, Greek and Cyrillic capitals
    } else if (c >= 0x400 && c <= 0x40F) {
      c += 0x50;  // Cyrillic capitals with marks
    } else if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
               c != 0x17F) {
      // Latin Extended-A pairs each capital with the small letter after it, in two runs.
      const bool evenCapitals = c < 0x138 || (c > 0x149 && c < 0x178);
      if ((c % 2 == 0) == evenCapitals && c != 0x178) c += 1;
    }
    folded += static_cast<char>(0xC0 | (c >> 6));
    folded += static_cast<char>(0x80 | (c & 0x3F));
    at += 2;
  }
  return folded;
}

}  // namespace tb

namespace tb {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (text.empty() || static_cast<unsigned char>(text.back()) > 46) text += '.';
  return text;
}

}  // namespace tb
