#pragma once
// The settings store outside Windows: a per-user file in the registry's export text format, which
// the user may read and edit with a text editor. Every value keeps its type and data.
//
// Each operation reads the file afresh. A change is made under a lock shared by every running
// copy (read, change, write), and written to a new file that then replaces the old one, so a
// change never loses another copy's change and the file is never left half written. What the
// program does not know (comments, other keys, other values) is written back as it was.
//
// A store file that cannot be read counts as a key that cannot be opened. One that reads but is
// no such text gives no values; the first change keeps it beside the store as
// "Tesselbrook.reg.unreadable" (or "...unreadable-2" and so on) and starts a new store.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "settings/registry_key.h"

namespace tb::settings {

// The store file in the user's configuration folder: Quorvane/Tesselbrook.reg.
std::filesystem::path RegistryStoreFile(const std::filesystem::path& configFolder);

// "HKEY_CURRENT_USER\Software\Quorvane\Tesselbrook" for the key path
// "\Software\Quorvane\Tesselbrook\"; empty for a path no registry key could have (an empty name
// between two delimiters, a name longer than the registry allows, a line break).
std::optional<std::string> CurrentUserKeyName(const std::string& keyPath);

// Opens the key at keyPath in the store file, creating the file (owner-only, with its folders)
// and the key's empty section when missing. Null when the key can be neither opened nor created
// with full access: the store file cannot be read, or it or its folder may not be written.
std::unique_ptr<RegistryKey> OpenRegistryFileKey(const std::filesystem::path& storeFile,
                                                 const std::string& keyPath);

}  // namespace tb::settings
