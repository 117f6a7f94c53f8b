#pragma once
// The windows' door to the per-user settings: the five routines of the settings store under the
// program's key, behind virtual methods so that a test can hold the values in memory. The
// command-line program reads the output folder through it too.

#include <string>

namespace tb::window {

// The stored values' names.
inline constexpr const char* kOutputFolderValue = "edOutputDir";
inline constexpr const char* kPlaySoundValue = "CheckBox1";
inline constexpr const char* kShutdownValue = "CheckBox2";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool ValueExists(const std::string& name);
  virtual std::string ReadString(const std::string& name);
  virtual void WriteString(const std::string& name, const std::string& value);
  virtual bool ReadBool(const std::string& name);
  virtual void WriteBool(const std::string& name, bool value);
};

// Settings held nowhere: for the tools that draw or measure the window without reading or
// writing the user's own settings.
class NoSettingsStore : public SettingsStore {
 public:
  bool ValueExists(const std::string&) override { return false; }
  std::string ReadString(const std::string&) override { return {}; }
  void WriteString(const std::string&, const std::string&) override {}
  bool ReadBool(const std::string&) override { return false; }
  void WriteBool(const std::string&, bool) override {}
};

}  // namespace tb::window
