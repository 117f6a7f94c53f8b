/*
 * Converts between program values and the raw bytes of registry values. Text passes through UTF-16
 * units on its way to and from bytes. Numbers are split and joined by shifts, so the result does
 * not depend on the machine's byte order.
 */
#include "settings/registry_data.h"

#include "settings/utf16_text.h"

namespace tb::settings {

RegistryValue RegSzValue(std::string_view text) {
  std::u16string units = Utf8ToUtf16(text);
  // The terminator counts as data: "ab" becomes 61 00 62 00 00 00.
  units += u'\0';
  return {kRegSz, Utf16LeBytes(units)};
}

RegistryValue RegDwordValue(std::uint32_t number) {
  RegistryValue value{kRegDword, {}};
  for (int shift = 0; shift < 32; shift += 8) {
    // The lowest byte goes first: 0x12345678 is stored as 78 56 34 12.
    value.data.push_back(static_cast<std::uint8_t>(number >> shift));
  }
  return value;
}

std::string RegSzText(const std::vector<std::uint8_t>& data) {
  std::u16string units = Utf16LeText(data.data(), data.size());
  if (const std::size_t end = units.find(u'\0'); end != std::u16string::npos) units.resize(end);
  return Utf16ToUtf8(units);
}

std::uint32_t RegDwordNumber(const std::vector<std::uint8_t>& data) {
  std::uint32_t number = 0;
  // Short data leaves the high bytes zero, so 34 12 gives 0x1234; bytes after the fourth are
  // ignored.
  for (std::size_t index = 0; index < data.size() && index < 4; ++index) {
    number |= static_cast<std::uint32_t>(data[index]) << (8 * index);
  }
  return number;
}

std::vector<std::uint8_t> Utf16LeBytes(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

std::u16string Utf16LeText(const std::uint8_t* bytes, std::size_t size) {
  std::u16string text;
  text.reserve(size / 2);
  // Testing index + 1 keeps both bytes of a pair inside the data: with size 5, pairs are read at 0
  // and 2 only.
  for (std::size_t index = 0; index + 1 < size; index += 2) {
    text += static_cast<char16_t>(bytes[index] | (bytes[index + 1] << 8));
  }
  return text;
}

}  // namespace tb::settings
