#include "settings/registry_file.h"

namespace tb::settings {

std::unique_ptr<RegistryKey> OpenRegistryFileKey(const std::string&) {
  return nullptr;
}

}  // namespace tb::settings
