#pragma once
// Stand-ins for what the windows must not meet for real in a test: the pickers, the message boxes
// and the shell (FakeDesktop), and the settings store (MemoryStore, which also records writes).

#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/desktop.h"
#include "ui/settings_store.h"

// Texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tb::test {

// The next control that Tab moves to from this one.
QWidget* NextTabStop(QWidget* control);

class FakeDesktop : public ui::Desktop {
 public:
  // The answers of the next file dialogs and folder pickers; none left, or a null folder, means
  // "cancelled".
  std::deque<QStringList> chosenFiles;
  std::deque<QString> chosenFolders;
  // When set, the file dialog fails with this message.
  std::string fileDialogFailure;

  std::vector<QString> folderPickerTitles;
  std::vector<QString> opened;
  // "caption: text", in order.
  std::vector<QString> refusals;
  std::vector<QString> errors;

  QStringList ChooseVideoFiles(QWidget* owner) override;
  std::optional<QString> BrowseForFolder(const QString& title, QWidget* owner) override;
  void OpenInShell(const QString& target) override { opened.push_back(target); }
  void ShowRefusal(const QString& caption, const QString& text) override {
    refusals.push_back(caption + ": " + text);
  }
  void ShowError(const QString& caption, const QString& text) override {
    errors.push_back(caption + ": " + text);
  }
};

// Values as the registry holds them: a number (REG_DWORD) or a text (REG_SZ). Reading a text as
// a boolean fails as the store does.
class MemoryStore : public ui::SettingsStore {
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
};

}  // namespace tb::test
