/*
 * Plays back the answers a test has queued, each used once and in order, and finds the next Tab
 * stop by walking Qt's focus chain.
 */
#include "tests/qt/ui_fakes.h"

#include <QWidget>
#include <stdexcept>

namespace tb::test {

QWidget* NextTabStop(QWidget* control) {
  QWidget* next = control->nextInFocusChain();
  // The chain is a ring, so with no other Tab stop the walk ends at the control itself.
  while (next != control && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled())) {
    next = next->nextInFocusChain();
  }
  return next;
}

QStringList FakeDesktop::ChooseVideoFiles(QWidget*, const QString&) {
  // A set failure throws before any queued answer is used up.
  if (!fileDialogFailure.empty()) throw std::runtime_error(fileDialogFailure);
  if (chosenFiles.empty()) return {};
  QStringList files = chosenFiles.front();
  chosenFiles.pop_front();
  return files;
}

std::optional<QString> FakeDesktop::BrowseForFolder(const QString& title, const QString&,
                                                    QWidget*) {
  folderPickerTitles.push_back(title);
  if (chosenFolders.empty()) return std::nullopt;
  const QString folder = chosenFolders.front();
  chosenFolders.pop_front();
  if (folder.isNull()) return std::nullopt;
  return folder;
}

}  // namespace tb::test
