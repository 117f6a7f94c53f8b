#pragma once
// The per-user settings: seven small routines over the settings key. Each call opens the key
// (creating it when missing), does one thing and closes it again; nothing is cached, so two
// running copies share the values and the last write wins.

#include <stdexcept>
#include <string>

namespace tb::settings {

// The only root the program uses.
enum class RegistryRoot { CurrentUser };

// HKEY_CURRENT_USER\Software\Quorvane\Tesselbrook, with a leading and a trailing backslash.
inline constexpr const char* RegistryKeyPath = "\\Software\\Quorvane\\Tesselbrook\\";

// Raised with the texts "Invalid data type for '%s'", "Failed to get data for '%s'" and
// "Failed to set data for '%s'", %s being the value name.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A key that cannot be opened gives false, the empty text, or stores nothing, without an error.
bool RegValueExists(RegistryRoot root, const std::string& keyPath, const std::string& name);
void RegWriteBool(RegistryRoot root, const std::string& keyPath, const std::string& name,
                  bool value);
void RegWriteString(RegistryRoot root, const std::string& keyPath, const std::string& name,
                    const std::string& value);
std::string RegReadString(RegistryRoot root, const std::string& keyPath, const std::string& name);
bool RegReadBool(RegistryRoot root, const std::string& keyPath, const std::string& name);
// A REG_DWORD as a signed number: the four bytes of a negative number, and back. Missing reads 0;
// the types and sizes that RegReadBool refuses, it refuses alike.
void RegWriteInteger(RegistryRoot root, const std::string& keyPath, const std::string& name,
                     int value);
int RegReadInteger(RegistryRoot root, const std::string& keyPath, const std::string& name);

}  // namespace tb::settings
