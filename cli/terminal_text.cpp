#include "cli/terminal_text.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace tb::cli {
namespace {

// The length of the valid UTF-8 sequence that starts the text, 0 when it does not start with one.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at) & 0x3F);
  }
  // Overlong forms, surrogates and what lies beyond Unicode are no valid UTF-8.
  if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  // The C1 control characters, U+0080 to U+009F, drive some terminals as ESC sequences do.
  if (code >= 0x80 && code <= 0x9F) return 0;
  return length;
}

std::string Escape(unsigned char byte) {
  switch (byte) {
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    default: {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      return hex;
    }
  }
}

}  // namespace

std::string TerminalText(std::string_view text) {
  const bool backslashIsDelimiter = std::filesystem::path::preferred_separator == '\\';
  std::string shown;
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead == '\\' && !backslashIsDelimiter) {
      shown += "\\\\";
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      shown += Escape(lead);
      text.remove_prefix(1);
      continue;
    }
    shown.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace tb::cli
