/*
 * Converts between UTF-8 and UTF-16 so that bytes which are not well-formed UTF-8 survive the trip
 * to UTF-16 and back. Utf8ToUtf16 stores each such byte as a lone low surrogate, and Utf16ToUtf8
 * turns exactly that range back into raw bytes. This works only because DecodeSequence refuses
 * encoded surrogates, so no well-formed input can produce the same units.
 */
#include "settings/utf16_text.h"

#include <cstdint>

namespace tb::settings {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kEscapedByteBase = 0xDC00;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at the start of text and its code point; 0 when the
// first byte starts none (overlong forms and encoded surrogates included).
std::size_t DecodeSequence(std::string_view text, char32_t& codePoint) {
  const auto at = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  // Reads the first byte unchecked, so text must not be empty; the loop in Utf8ToUtf16 sees to
  // that.
  const unsigned char lead = at(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t index = 1; index < length; ++index) {
    if (!IsContinuation(at(index))) return 0;
    codePoint = (codePoint << 6) | (at(index) & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach.
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

// Expects no surrogates; Utf16ToUtf8 sorts them out first. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeSequence(text, codePoint);
    if (length == 0) {
      // ASCII always decodes, so the byte is 0x80 or above and the unit lies in DC80 to DCFF: a
      // stray E9 becomes DCE9. Only one byte is skipped, so decoding resumes at the very next one.
      out += static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
      continue;
    }
    if (codePoint < 0x10000) {
      out += static_cast<char16_t>(codePoint);
    } else {
      // U+1F600 leaves F600 here, which splits into 3D and 200 and gives the pair D83D DE00.
      codePoint -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
      out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char16_t unit = text[index];
    // Pairs must be tested first, since their low half may lie in the escaped-byte range. The
    // escape test must in turn precede the general surrogate test, which would replace the byte
    // with U+FFFD.
    if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
      const char32_t high = unit - 0xD800u;
      const char32_t low = text[++index] - 0xDC00u;
      AppendUtf8(out, 0x10000 + (high << 10) + low);
    } else if (unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF) {
      out += static_cast<char>(unit - kEscapedByteBase);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // The original unit is lost here, so such text does not convert back to the same UTF-16.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace tb::settings
