/*
 * Text is walked one UTF-8 character at a time through CharacterAt, which reads the first byte
 * unchecked, so each loop here tests for empty text before calling it. A byte that begins no whole
 * character is stepped over alone, so a walk ends on any input. Replacing and cutting are separate
 * steps: FittedName measures and shortens a stem but leaves refused characters in it.
 */
#include "engine/drive_names.h"

namespace tb {
namespace {

constexpr std::string_view kRefused = "\"*/:<>?\\|";
constexpr char kReplacement = '_';

// The length in bytes of the UTF-8 character at the text's start, and its code point; a length
// of 0 where no whole character stands there (a stray byte, a cut or overlong sequence, a
// surrogate).
struct Character {
  std::size_t bytes = 0;
  char32_t code = 0;
};

Character CharacterAt(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(at) & 0x3F);
  }
  // The bytes C0 AF decode to 0x2F, below the 0x80 that two bytes must reach, so they count as two
  // stray bytes and not as a slash.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {length, code};
}

std::size_t Utf16Units(std::string_view text) {
  std::size_t units = 0;
  while (!text.empty()) {
    const Character character = CharacterAt(text);
    const std::size_t bytes = character.bytes == 0 ? 1 : character.bytes;
    // A stray byte has code 0 and so counts as one unit.
    units += character.code >= 0x10000 ? 2 : 1;
    text.remove_prefix(bytes);
  }
  return units;
}

}  // namespace

std::string WithCharactersDrivesTake(std::string_view text) {
  std::string taken;
  taken.reserve(text.size());
  while (!text.empty()) {
    const Character character = CharacterAt(text);
    if (character.bytes == 0) {
      taken += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    // The bound of 0x80 comes before the cast to char: U+012A would otherwise narrow to 0x2A and
    // be refused as "*".
    const bool refused = character.code < 0x20 ||
                         (character.code < 0x80 &&
                          kRefused.find(static_cast<char>(character.code)) != std::string::npos);
    if (refused) {
      taken += kReplacement;
    } else {
      taken.append(text.substr(0, character.bytes));
    }
    text.remove_prefix(character.bytes);
  }
  return taken;
}

std::string FittedName(std::string_view stem, std::string_view ending) {
  const std::size_t endingUnits = Utf16Units(ending);
  std::string fitted;
  std::size_t units = 0;
  while (!stem.empty()) {
    const Character character = CharacterAt(stem);
    const std::size_t bytes = character.bytes == 0 ? 1 : character.bytes;
    const std::size_t more = character.code >= 0x10000 ? 2 : 1;
    // With ".mp4" as the ending, 125 two-byte characters make 254 bytes; one more would make 256,
    // so the stem stops there.
    if (units + more + endingUnits > kLongestName ||
        fitted.size() + bytes + ending.size() > kLongestName) {
      break;
    }
    fitted.append(stem.substr(0, bytes));
    units += more;
    stem.remove_prefix(bytes);
  }
  while (!fitted.empty() && (fitted.back() == '.' || fitted.back() == ' ')) fitted.pop_back();
  return fitted + std::string(ending);
}

}  // namespace tb
