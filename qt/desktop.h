#pragma once
// Everything the windows ask of the desktop that a test must not meet for real: the file and
// folder pickers, the message boxes and the shell that opens folders and web addresses. The
// methods show the real thing; a test derives from the class and answers itself.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tb::qt {

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The file-open dialog of Add, opened in the folder: several existing video files. Empty when
  // cancelled.
  virtual QStringList ChooseVideoFiles(QWidget* owner, const QString& folder);
  // A file-system folder, as the picker gives it (no trailing delimiter but for a root);
  // nothing when cancelled. It opens at the start folder, or where it likes when that is empty.
  virtual std::optional<QString> BrowseForFolder(const QString& title, const QString& startFolder,
                                                 QWidget* owner);
  // Opens a document, folder or web address with the desktop's default program; false when no
  // program could be started for it.
  virtual bool OpenInShell(const QString& target);

  // A command that cannot run: a warning kept on top of every window.
  virtual void ShowRefusal(const QString& caption, const QString& text);
  // An error that ended a handler: an error box over the active window.
  virtual void ShowError(const QString& caption, const QString& text);
  // A text shown read-only in a dialog of its own over the owner, with a button that copies it.
  virtual void ShowText(QWidget* owner, const QString& title, const QString& text);
};

}  // namespace tb::qt
