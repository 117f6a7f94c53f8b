#pragma once
// An open key of the per-user settings store, as the registry holds it: each value has a type and
// raw data. The Windows back end is the registry itself; elsewhere a store file in the registry's
// export text format plays its part (platform::OpenCurrentUserKey chooses).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb::settings {

// Registry value types, with the registry's own numbers.
enum RegistryType : std::uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
};

struct RegistryValue {
  std::uint32_t type = kRegNone;
  // As the registry holds it: REG_SZ is UTF-16 little-endian with its terminating zero, REG_DWORD
  // four bytes little-endian.
  std::vector<std::uint8_t> data;

  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// Closed when destroyed.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // Empty when no value of that name exists.
  virtual std::optional<RegistryValue> Query(const std::string& name) = 0;
  // Creates or replaces the value; false when the write fails.
  virtual bool Set(const std::string& name, const RegistryValue& value) = 0;
};

}  // namespace tb::settings
