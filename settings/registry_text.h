#pragma once
// The registry's export text format, as the settings store file uses it:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Quorvane\Tesselbrook]
//   "edOutputDir"="C:\\Videos\\"
//   "CheckBox1"=dword:00000001
//   "Other"=hex(2):25,00,54,00,4d,00,50,00,25,00,00,00
//
// The text is kept line by line, so that whatever is not changed (comments, other keys, values
// of types the program never writes) is written back exactly as it was read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/registry_key.h"

namespace tb::settings {

class RegistryText {
 public:
  // A new store: the header line alone.
  RegistryText();

  // Empty when the bytes are not such a text. Nothing at all, or nothing but blank lines, is a new
  // store. UTF-8 with or without a byte order mark, and UTF-16 with one, are read; UTF-8 is
  // written.
  static std::optional<RegistryText> Parse(std::string_view bytes);
  std::string Format() const;

  // Key names are as in the section headers ("HKEY_CURRENT_USER\Software\..."); like the
  // registry, key and value names compare without regard to the case of ASCII letters.
  bool HasKey(std::string_view keyName) const;
  // Appends the key's empty section.
  void AddKey(std::string_view keyName);
  // A value named twice counts as its last line says, as an import would leave it.
  std::optional<RegistryValue> Find(std::string_view keyName, std::string_view valueName) const;
  // Replaces the value's line, or adds it at the end of the key's section (added when missing).
  void Set(std::string_view keyName, std::string_view valueName, const RegistryValue& value);

 private:
  struct Entry {
    enum class Kind { Other, Section, Value };
    Kind kind = Kind::Other;
    std::string keyName;  // a section's own key; the key a value belongs to
    std::string valueName;
    RegistryValue value;
    std::vector<std::string> lines;  // without their line ends; long hex data takes several

    static Entry Line(std::string line) {
      Entry entry;
      entry.lines.push_back(std::move(line));
      return entry;
    }
  };

  // One value from its logical line (continuation lines joined); empty when malformed.
  static std::optional<Entry> ParseValue(std::string_view line);
  static std::vector<std::string> FormatValue(std::string_view valueName,
                                              const RegistryValue& value);
  // The index of the value's last line.
  std::optional<std::size_t> FindValue(std::string_view keyName, std::string_view valueName) const;
  static bool IsBlank(const Entry& entry);

  std::vector<Entry> entries_;
  std::string lineEnd_ = "\n";
};

}  // namespace tb::settings
