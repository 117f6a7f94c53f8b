#pragma once
// The settings store outside Windows: a per-user file in the registry's export text format.

#include <memory>
#include <string>

#include "settings/registry_key.h"

namespace tb::settings {

// Opens the key at keyPath in the current user's store file, creating the file with the key's
// empty section when missing; null when the key can be neither opened nor created.
std::unique_ptr<RegistryKey> OpenRegistryFileKey(const std::string& keyPath);

}  // namespace tb::settings
