#pragma once
// The registry's data layouts for the two types the settings use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/registry_key.h"

namespace tb::settings {

// REG_SZ: the text in UTF-16 little-endian with a terminating zero, (characters + 1) x 2 bytes.
RegistryValue RegSzValue(std::string_view text);
// REG_DWORD: four bytes, little-endian.
RegistryValue RegDwordValue(std::uint32_t number);

// The text of REG_SZ or REG_EXPAND_SZ data, cut at the first zero character (an odd last byte
// belongs to no character).
std::string RegSzText(const std::vector<std::uint8_t>& data);
// The little-endian number in up to four bytes of data.
std::uint32_t RegDwordNumber(const std::vector<std::uint8_t>& data);

// UTF-16 little-endian bytes and back; an odd last byte is dropped.
std::vector<std::uint8_t> Utf16LeBytes(std::u16string_view text);
std::u16string Utf16LeText(const std::uint8_t* bytes, std::size_t size);

}  // namespace tb::settings
