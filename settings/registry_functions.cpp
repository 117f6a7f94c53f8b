#include "settings/registry_functions.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "settings/registry_data.h"
#include "settings/registry_key.h"

namespace tb::settings {
namespace {

constexpr std::string_view kInvalidDataType = "Invalid data type for '%s'";
constexpr std::string_view kFailedToGetData = "Failed to get data for '%s'";
constexpr std::string_view kFailedToSetData = "Failed to set data for '%s'";

// A REG_DWORD holds four bytes; a longer value does not fit the number it is read into.
constexpr std::size_t kDwordSize = 4;

RegistryError ErrorFor(std::string_view text, const std::string& name) {
  std::string message(text);
  message.replace(message.find("%s"), 2, name);
  return RegistryError(message);
}

// The key is created when missing, also for the routines that only read. The only root is the
// current user's, so the root argument chooses nothing.
std::unique_ptr<RegistryKey> OpenKey(RegistryRoot, const std::string& keyPath) {
  return OpenCurrentUserKey(keyPath);
}

void Write(RegistryRoot root, const std::string& keyPath, const std::string& name,
           const RegistryValue& value) {
  const std::unique_ptr<RegistryKey> key = OpenKey(root, keyPath);
  if (!key) return;
  if (!key->Set(name, value)) throw ErrorFor(kFailedToSetData, name);
}

// The number of a REG_DWORD value; 0 when it is missing or the key cannot be opened.
std::uint32_t ReadDword(RegistryRoot root, const std::string& keyPath, const std::string& name) {
  const std::unique_ptr<RegistryKey> key = OpenKey(root, keyPath);
  if (!key) return 0;
  const std::optional<RegistryValue> value = key->Query(name);
  if (!value) return 0;
  // The size is checked before the type: data that cannot fit four bytes fails to be fetched at
  // all, whatever its type.
  if (value->data.size() > kDwordSize) throw ErrorFor(kFailedToGetData, name);
  if (value->type != kRegDword) throw ErrorFor(kInvalidDataType, name);
  return RegDwordNumber(value->data);
}

}  // namespace

bool RegValueExists(RegistryRoot root, const std::string& keyPath, const std::string& name) {
  const std::unique_ptr<RegistryKey> key = OpenKey(root, keyPath);
  return key && key->Query(name).has_value();
}

void RegWriteBool(RegistryRoot root, const std::string& keyPath, const std::string& name,
                  bool value) {
  Write(root, keyPath, name, RegDwordValue(value ? 1 : 0));
}

void RegWriteString(RegistryRoot root, const std::string& keyPath, const std::string& name,
                    const std::string& value) {
  Write(root, keyPath, name, RegSzValue(value));
}

std::string RegReadString(RegistryRoot root, const std::string& keyPath, const std::string& name) {
  const std::unique_ptr<RegistryKey> key = OpenKey(root, keyPath);
  if (!key) return {};
  const std::optional<RegistryValue> value = key->Query(name);
  // No data at all is the empty text, whatever the type.
  if (!value || value->data.empty()) return {};
  if (value->type != kRegSz && value->type != kRegExpandSz) throw ErrorFor(kInvalidDataType, name);
  // REG_EXPAND_SZ keeps its variables unexpanded.
  return RegSzText(value->data);
}

bool RegReadBool(RegistryRoot root, const std::string& keyPath, const std::string& name) {
  return ReadDword(root, keyPath, name) != 0;
}

void RegWriteInteger(RegistryRoot root, const std::string& keyPath, const std::string& name,
                     int value) {
  Write(root, keyPath, name, RegDwordValue(static_cast<std::uint32_t>(value)));
}

int RegReadInteger(RegistryRoot root, const std::string& keyPath, const std::string& name) {
  return static_cast<int>(ReadDword(root, keyPath, name));
}

}  // namespace tb::settings
