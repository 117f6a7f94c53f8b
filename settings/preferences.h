#pragma once
// The user's stored preferences, typed: the output folder, whether a sound plays and whether the
// computer powers off when a batch ends, and how many files a batch converts at the same time. Each
// is kept under the program's settings key by the name in kStoredPreferences; nothing else knows
// those names.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace tb::settings {

enum class Preference { OutputFolder, PlaySound, PowerOff, FilesAtOnce };

struct StoredPreference {
  Preference preference;
  // The value's name in the settings store, as every earlier version wrote it.
  const char* storedName;
};
inline constexpr std::array<StoredPreference, 4> kStoredPreferences{{
    {Preference::OutputFolder, "edOutputDir"},
    {Preference::PlaySound, "CheckBox1"},
    {Preference::PowerOff, "CheckBox2"},
    // Newer than the others: a store that an earlier version wrote lacks it.
    {Preference::FilesAtOnce, "FilesAtOnce"},
}};

constexpr const char* StoredName(Preference preference) {
  for (const StoredPreference& stored : kStoredPreferences) {
    if (stored.preference == preference) return stored.storedName;
  }
  return "";
}

// Every read and write goes to the store at once (see settings/registry_functions.h): two
// running copies share the values and the last write wins. A value that cannot be read or
// written raises RegistryError with the store's text.
class Preferences {
 public:
  virtual ~Preferences() = default;

  // Empty when nothing is stored.
  std::optional<std::filesystem::path> OutputFolder();
  void SetOutputFolder(const std::filesystem::path& folder);
  std::optional<bool> PlaySound();
  void SetPlaySound(bool play);
  std::optional<bool> PowerOff();
  void SetPowerOff(bool powerOff);
  // How many files a batch converts at the same time; empty when nothing is stored. The number is
  // as stored, which may be below 1 or above this machine's processors: the reader bounds it.
  std::optional<int> FilesAtOnce();
  void SetFilesAtOnce(int files);

  // The store's routines by stored name: a test holds the values in memory instead.
  virtual bool ValueExists(const std::string& name);
  virtual std::string ReadString(const std::string& name);
  virtual void WriteString(const std::string& name, const std::string& value);
  virtual bool ReadBool(const std::string& name);
  virtual void WriteBool(const std::string& name, bool value);
  virtual int ReadInteger(const std::string& name);
  virtual void WriteInteger(const std::string& name, int value);

 private:
  std::optional<bool> StoredBool(Preference preference);
};

// Preferences held nowhere: for the tools that draw or measure the window without reading or
// writing the user's own settings.
class NoPreferences : public Preferences {
 public:
  bool ValueExists(const std::string&) override { return false; }
  std::string ReadString(const std::string&) override { return {}; }
  void WriteString(const std::string&, const std::string&) override {}
  bool ReadBool(const std::string&) override { return false; }
  void WriteBool(const std::string&, bool) override {}
  int ReadInteger(const std::string&) override { return 0; }
  void WriteInteger(const std::string&, int) override {}
};

}  // namespace tb::settings
