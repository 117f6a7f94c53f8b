#pragma once
// An open key of the per-user settings store, as the registry holds it: each value has a type and
// raw data. The Windows back end is the registry itself; elsewhere a store file in the registry's
// export text format plays its part (OpenCurrentUserKey chooses).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/registry.h"

namespace tb::settings {

// Registry value types, with the registry's own numbers.
enum RegistryType : std::uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
};

// As the registry holds it: REG_SZ is UTF-16 little-endian with its terminating zero, REG_DWORD
// four bytes little-endian.
using RegistryValue = platform::RegistryValue;
// Closed when destroyed.
using RegistryKey = platform::RegistryKey;

// Opens the current user's settings key at the given path (backslash-separated, as in the
// registry), creating it when missing, with full access: the registry's key where the system has
// one, else the key in the store file of the user's configuration folder. Null when it can be
// neither opened nor created.
std::unique_ptr<RegistryKey> OpenCurrentUserKey(const std::string& keyPath);

}  // namespace tb::settings
