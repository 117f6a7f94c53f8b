/*
 * Hands every call straight to the registry routines, under one key of the current user's root,
 * and holds no copy of a value.
 */
#include "window/settings_store.h"

#include "settings/registry_functions.h"

namespace tb::window {

using settings::RegistryKeyPath;
using settings::RegistryRoot;

bool SettingsStore::ValueExists(const std::string& name) {
  return settings::RegValueExists(RegistryRoot::CurrentUser, RegistryKeyPath, name);
}

std::string SettingsStore::ReadString(const std::string& name) {
  return settings::RegReadString(RegistryRoot::CurrentUser, RegistryKeyPath, name);
}

void SettingsStore::WriteString(const std::string& name, const std::string& value) {
  settings::RegWriteString(RegistryRoot::CurrentUser, RegistryKeyPath, name, value);
}

// A bool has no third state for a missing value; ValueExists tells that apart.
bool SettingsStore::ReadBool(const std::string& name) {
  return settings::RegReadBool(RegistryRoot::CurrentUser, RegistryKeyPath, name);
}

// Nothing is caught here, so an error thrown below reaches the caller.
void SettingsStore::WriteBool(const std::string& name, bool value) {
  settings::RegWriteBool(RegistryRoot::CurrentUser, RegistryKeyPath, name, value);
}

}  // namespace tb::window
