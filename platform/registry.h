#pragma once
// The current user's registry, where the system keeps one (Windows). Names cross as UTF-8; the
// values' data stays as the registry holds it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::platform {

// One registry value as the registry holds it: the type's number and the raw data.
struct RegistryValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;

  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// An open registry key, closed when destroyed.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // Empty when no value of that name exists.
  virtual std::optional<RegistryValue> Query(const std::string& name) = 0;
  // Creates or replaces the value; false when the write fails.
  virtual bool Set(const std::string& name, const RegistryValue& value) = 0;
};

// Whether the system keeps per-user settings in a registry (Windows).
bool HasRegistry();
// Opens the current user's registry key at the given path (backslash-separated), creating it when
// missing, with full access; null when it can be neither opened nor created, or where the system
// has no registry.
std::unique_ptr<RegistryKey> OpenCurrentUserRegistryKey(const std::string& keyPath);

}  // namespace tb::platform
