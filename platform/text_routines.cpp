/*
 * Makes changed copies of text with plain ASCII arithmetic, free of any locale.
 */
#include "platform/text_routines.h"

namespace tb {

std::string AsciiUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // Read as unsigned, so that a last byte above 127 counts as high and gets the full stop; "!"
  // (33) gets none.
  if (text.empty() || static_cast<unsigned char>(text.back()) > 46) text += '.';
  return text;
}

}  // namespace tb
