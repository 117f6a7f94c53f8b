#include "platform/text_routines.h"

namespace tb {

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

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (text.empty() || static_cast<unsigned char>(text.back()) > 46) text += '.';
  return text;
}

}  // namespace tb
