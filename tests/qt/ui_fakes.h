#pragma once
// Stand-ins for what the windows must not meet for real in a test: the pickers, the message boxes
// and the shell (FakeDesktop); the settings store is the window tests' MemoryStore.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "qt/desktop.h"
#include "tests/window/memory_store.h"

// Texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tb::test {

// The next control that Tab moves to from this one.
QWidget* NextTabStop(QWidget* control);

class FakeDesktop : public qt::Desktop {
 public:
  // The answers of the next file dialogs and folder pickers; none left, or a null folder, means
  // "cancelled".
  std::deque<QStringList> chosenFiles;
  std::deque<QString> chosenFolders;
  // When set, the file dialog fails with this message.
  std::string fileDialogFailure;
  // Whether the shell finds a program to open what it is given.
  bool shellOpens = true;

  std::vector<QString> folderPickerTitles;
  std::vector<QString> opened;
  // "caption: text", in order.
  std::vector<QString> refusals;
  std::vector<QString> errors;

  QStringList ChooseVideoFiles(QWidget* owner, const QString& folder) override;
  std::optional<QString> BrowseForFolder(const QString& title, const QString& folder,
                                         QWidget* owner) override;
  bool OpenInShell(const QString& target) override {
    if (shellOpens) opened.push_back(target);
    return shellOpens;
  }
  void ShowRefusal(const QString& caption, const QString& text) override {
    refusals.push_back(caption + ": " + text);
  }
  void ShowError(const QString& caption, const QString& text) override {
    errors.push_back(caption + ": " + text);
  }
  // "title\ntext" of every text shown.
  std::vector<QString> textsShown;
  void ShowText(QWidget*, const QString& title, const QString& text) override {
    textsShown.push_back(title + "\n" + text);
  }
};

}  // namespace tb::test
