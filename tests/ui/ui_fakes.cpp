/*
 * Gives the fakes their scripted answers and failures. The pickers take their answers from the
 * front of a queue and report a cancel when it is empty. The store works on its map of values and
 * throws RegistryError for a wrong type or a name marked as failing. A write checks for failure
 * first, then logs, then stores, so a failed one leaves both the log and the value untouched.
 */
#include "tests/ui/ui_fakes.h"

#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "settings/registry_functions.h"

namespace tb::test {

QWidget* NextTabStop(QWidget* control) {
  QWidget* next = control->nextInFocusChain();
  // The focus chain is a ring, so the walk ends at the starting control when nothing else
  // qualifies. TabFocus is tested as a bit because policies such as StrongFocus include it.
  while (next != control && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled())) {
    next = next->nextInFocusChain();
  }
  return next;
}

QStringList FakeDesktop::ChooseVideoFiles(QWidget*) {
  if (!fileDialogFailure.empty()) throw std::runtime_error(fileDialogFailure);
  if (chosenFiles.empty()) return {};
  QStringList files = chosenFiles.front();
  chosenFiles.pop_front();
  return files;
}

std::optional<QString> FakeDesktop::BrowseForFolder(const QString& title, QWidget*) {
  folderPickerTitles.push_back(title);
  if (chosenFolders.empty()) return std::nullopt;
  const QString folder = chosenFolders.front();
  chosenFolders.pop_front();
  // A null QString stands for a cancel, whereas an empty but non-null one is handed on as an
  // answer.
  if (folder.isNull()) return std::nullopt;
  return folder;
}

bool MemoryStore::ValueExists(const std::string& name) {
  if (failReads) throw settings::RegistryError("Failed to get data for '" + name + "'");
  return values.contains(name);
}

std::string MemoryStore::ReadString(const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return {};
  if (found->second.isNumber) throw settings::RegistryError("Invalid data type for '" + name + "'");
  return found->second.text;
}

void MemoryStore::WriteString(const std::string& name, const std::string& value) {
  if (std::ranges::find(failingWrites, name) != failingWrites.end()) {
    throw settings::RegistryError("Failed to set data for '" + name + "'");
  }
  writes.push_back(name + "=" + value);
  SetText(name, value);
}

bool MemoryStore::ReadBool(const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return false;
  if (!found->second.isNumber)
    throw settings::RegistryError("Invalid data type for '" + name + "'");
  // Any number but zero counts as true, so a 7 reads like a 1.
  return found->second.number != 0;
}

void MemoryStore::WriteBool(const std::string& name, bool value) {
  if (std::ranges::find(failingWrites, name) != failingWrites.end()) {
    throw settings::RegistryError("Failed to set data for '" + name + "'");
  }
  writes.push_back(name + "=" + (value ? "1" : "0"));
  SetNumber(name, value ? 1 : 0);
}

}  // namespace tb::test
