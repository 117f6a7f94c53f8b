/*
 * Maps typed preferences to named values under one key of the current user's store. The typed
 * getters and setters look up the stored name and then call the virtual routines, which pass the
 * name on to the registry functions. A subclass that overrides those routines therefore redirects
 * the storage while the typed methods stay as they are.
 */
#include "settings/preferences.h"

#include "platform/file_names.h"
#include "settings/registry_functions.h"

namespace tb::settings {

std::optional<std::filesystem::path> Preferences::OutputFolder() {
  const char* name = StoredName(Preference::OutputFolder);
  // An absent value gives an empty optional, while a stored empty string gives an empty path.
  if (!ValueExists(name)) return std::nullopt;
  return Utf8ToPath(ReadString(name));
}

void Preferences::SetOutputFolder(const std::filesystem::path& folder) {
  WriteString(StoredName(Preference::OutputFolder), PathToUtf8(folder));
}

std::optional<bool> Preferences::PlaySound() {
  return StoredBool(Preference::PlaySound);
}

void Preferences::SetPlaySound(bool play) {
  WriteBool(StoredName(Preference::PlaySound), play);
}

std::optional<bool> Preferences::PowerOff() {
  return StoredBool(Preference::PowerOff);
}

void Preferences::SetPowerOff(bool powerOff) {
  WriteBool(StoredName(Preference::PowerOff), powerOff);
}

std::optional<int> Preferences::FilesAtOnce() {
  const char* name = StoredName(Preference::FilesAtOnce);
  if (!ValueExists(name)) return std::nullopt;
  // With 8 processors, a stored 0 or 500 leaves here unchanged; BoundedFilesAtOnce later turns
  // them into 1 and 8.
  return ReadInteger(name);
}

void Preferences::SetFilesAtOnce(int files) {
  WriteInteger(StoredName(Preference::FilesAtOnce), files);
}

// Keeps three states apart, never stored, false and true, so that the caller can choose its own
// default for the first.
std::optional<bool> Preferences::StoredBool(Preference preference) {
  const char* name = StoredName(preference);
  if (!ValueExists(name)) return std::nullopt;
  return ReadBool(name);
}

bool Preferences::ValueExists(const std::string& name) {
  return RegValueExists(RegistryRoot::CurrentUser, RegistryKeyPath, name);
}

std::string Preferences::ReadString(const std::string& name) {
  return RegReadString(RegistryRoot::CurrentUser, RegistryKeyPath, name);
}

void Preferences::WriteString(const std::string& name, const std::string& value) {
  RegWriteString(RegistryRoot::CurrentUser, RegistryKeyPath, name, value);
}

bool Preferences::ReadBool(const std::string& name) {
  return RegReadBool(RegistryRoot::CurrentUser, RegistryKeyPath, name);
}

void Preferences::WriteBool(const std::string& name, bool value) {
  RegWriteBool(RegistryRoot::CurrentUser, RegistryKeyPath, name, value);
}

int Preferences::ReadInteger(const std::string& name) {
  return RegReadInteger(RegistryRoot::CurrentUser, RegistryKeyPath, name);
}

void Preferences::WriteInteger(const std::string& name, int value) {
  RegWriteInteger(RegistryRoot::CurrentUser, RegistryKeyPath, name, value);
}

}  // namespace tb::settings
