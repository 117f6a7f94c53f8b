#include "settings/registry_functions.h"

// Placeholder until the store is written: no key can be opened.
namespace tb::settings {

bool RegValueExists(RegistryRoot, const std::string&, const std::string&) { return false; }
void RegWriteBool(RegistryRoot, const std::string&, const std::string&, bool) {}
void RegWriteString(RegistryRoot, const std::string&, const std::string&, const std::string&) {}
std::string RegReadString(RegistryRoot, const std::string&, const std::string&) { return {}; }
bool RegReadBool(RegistryRoot, const std::string&, const std::string&) { return false; }

}  // namespace tb::settings
