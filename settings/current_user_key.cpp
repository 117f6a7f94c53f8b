/*
 * Opens a settings key in the system's registry or, where there is none, in a file under the
 * user's configuration folder; without that folder the result is null.
 */
#include "platform/folders.h"
#include "platform/registry.h"
#include "settings/registry_file.h"
#include "settings/registry_key.h"

namespace tb::settings {

std::unique_ptr<RegistryKey> OpenCurrentUserKey(const std::string& keyPath) {
  if (platform::HasRegistry()) return platform::OpenCurrentUserRegistryKey(keyPath);
  const std::filesystem::path config = platform::UserConfigFolder();
  if (config.empty()) return nullptr;
  return OpenRegistryFileKey(RegistryStoreFile(config), keyPath);
}

}  // namespace tb::settings
