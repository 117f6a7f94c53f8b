/*
 * Puts Qt's dialogs, message boxes and desktop opener behind plain calls. The dialogs and boxes
 * are modal, so a call returns once the user has answered, and a cancelled choice comes back as an
 * empty list or nullopt.
 */
#include "ui/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "ui/video_files.h"
#include "util/file_names.h"
#include "util/platform.h"

namespace tb::ui {

QStringList Desktop::ChooseVideoFiles(QWidget* owner) {
  QFileDialog dialog(owner);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(VideoFilesFilter());
  if (dialog.exec() != QDialog::Accepted) return {};
  QStringList files;
  // Qt's dialogs return forward slashes on every platform; the list shows these paths, so they get
  // the system's own separators.
  for (const QString& file : dialog.selectedFiles()) files << QDir::toNativeSeparators(file);
  return files;
}

std::optional<QString> Desktop::BrowseForFolder(const QString& title, QWidget* owner) {
  const QString folder =
      QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder);
}

void Desktop::OpenInShell(const QString& target) {
  // A web address goes to the browser, anything else is taken as a local path. The desktop's
  // opener gets the address as one argument: no shell ever sees it.
  const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
  if (url.isValid()) QDesktopServices::openUrl(url);
}

void Desktop::ShowRefusal(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
  // The box has no owner window to keep it in front, so it is held on top and activated.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.show();
  box.raise();
  box.activateWindow();
  box.exec();
}

void Desktop::ShowError(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void Desktop::OpenFolder(const QString& folder) {
  // OpenInShell also accepts web addresses, so the check lets only an existing directory through;
  // for anything else nothing happens.
  if (platform::DirectoryExists(Utf8ToPath(folder.toStdString()))) OpenInShell(folder);
}

}  // namespace tb::ui
