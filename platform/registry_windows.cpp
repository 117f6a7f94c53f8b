// The current user's registry on Windows.

#include "platform/registry.h"
#include "platform/windows_internal.h"

namespace tb::platform {
namespace {

using win::Widen;

// One open key of the current user's registry, closed when destroyed.
class CurrentUserKey : public RegistryKey {
 public:
  // Takes over the key, which the destructor closes; hence no copies, as a second owner would
  // close it again.
  explicit CurrentUserKey(HKEY key) : key_(key) {}
  ~CurrentUserKey() override { RegCloseKey(key_); }
  CurrentUserKey(const CurrentUserKey&) = delete;
  CurrentUserKey& operator=(const CurrentUserKey&) = delete;

  std::optional<RegistryValue> Query(const std::string& name) override {
    const std::wstring valueName = Widen(name);
    // Each round asks for the size, then for the data; a value that grows in between starts a new
    // round with its new size.
    for (;;) {
      DWORD type = REG_NONE;
      DWORD size = 0;
      LSTATUS status = RegQueryValueExW(key_, valueName.c_str(), nullptr, &type, nullptr, &size);
      if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
      // Only a missing value counts as empty; another failure throws, so that an unreadable value
      // is not taken for an absent one.
      if (status != ERROR_SUCCESS) {
        throw win::SystemError(static_cast<DWORD>(status), "Cannot read the value '" + name + "'");
      }
      RegistryValue value;
      value.type = type;
      value.data.resize(size);
      status = RegQueryValueExW(key_, valueName.c_str(), nullptr, &type, value.data.data(), &size);
      // Another program changed the value in between: ask again.
      if (status == ERROR_MORE_DATA) continue;
      if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
      if (status != ERROR_SUCCESS) {
        throw win::SystemError(static_cast<DWORD>(status), "Cannot read the value '" + name + "'");
      }
      // The second call's type and size count, as the value may have been replaced since the
      // first: 10 bytes announced and 6 read leave 6, with no stray zeros behind them.
      value.type = type;
      value.data.resize(size);
      return value;
    }
  }

  // The bytes are written as they stand, so the data of a string value must already include its
  // terminating zero.
  bool Set(const std::string& name, const RegistryValue& value) override {
    return RegSetValueExW(key_, Widen(name).c_str(), 0, value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
  }

 private:
  HKEY key_;
};

}  // namespace

bool HasRegistry() {
  return true;
}

std::unique_ptr<RegistryKey> OpenCurrentUserRegistryKey(const std::string& keyPath) {
  // A leading backslash means "from the root", which is where RegCreateKeyExW starts anyway.
  std::string relative = keyPath;
  while (relative.starts_with('\\')) relative.erase(0, 1);
  while (relative.ends_with('\\')) relative.pop_back();
  HKEY key = nullptr;
  // Missing parent keys are created on the way. A key that exists but denies full access gives
  // null as well, even if it could be read.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(relative).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return std::make_unique<CurrentUserKey>(key);
}

}  // namespace tb::platform
