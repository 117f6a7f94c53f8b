#pragma once
// The preferences held in memory, as the registry holds its values, with every write recorded
// and failures on request.

#include <map>
#include <string>
#include <vector>

#include "settings/preferences.h"

namespace tb::test {

// Values as the registry holds them: a number (REG_DWORD) or a text (REG_SZ). Reading a value as
// the other type fails as the store does.
class MemoryStore : public settings::Preferences {
 public:
  struct Value {
    bool isNumber = true;
    unsigned number = 0;
    std::string text;
  };
  std::map<std::string, Value> values;
  // "name=value" for every write, in order.
  std::vector<std::string> writes;
  // Writes of these names fail; a read of any value fails while failReads is set.
  std::vector<std::string> failingWrites;
  bool failReads = false;

  void SetNumber(const std::string& name, unsigned number) { values[name] = {true, number, {}}; }
  void SetText(const std::string& name, const std::string& text) {
    values[name] = {false, 0, text};
  }

  bool ValueExists(const std::string& name) override;
  std::string ReadString(const std::string& name) override;
  void WriteString(const std::string& name, const std::string& value) override;
  bool ReadBool(const std::string& name) override;
  void WriteBool(const std::string& name, bool value) override;
  int ReadInteger(const std::string& name) override;
  void WriteInteger(const std::string& name, int value) override;

 private:
  void FailIfAsked(const std::string& name) const;
};

}  // namespace tb::test
