#pragma once
// Shows a registry value in a failed expectation as its type and its data in hex. Beside the
// type itself, where a failed expectation looks for it.

#include <cstdio>
#include <ostream>

#include "settings/registry_key.h"

namespace tb::platform {

inline void PrintTo(const RegistryValue& value, std::ostream* out) {
  *out << "{type " << value.type << ", data";
  for (const std::uint8_t byte : value.data) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", byte);
    *out << hex;
  }
  *out << "}";
}

}  // namespace tb::platform
