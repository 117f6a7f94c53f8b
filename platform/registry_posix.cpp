// No registry on POSIX systems: the settings live in a store file (settings/registry_file.h).

#include "platform/registry.h"

namespace tb::platform {

bool HasRegistry() {
  return false;
}

std::unique_ptr<RegistryKey> OpenCurrentUserRegistryKey(const std::string&) {
  return nullptr;
}

}  // namespace tb::platform
