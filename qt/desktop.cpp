/*
 * Shows the real dialogs, each built on the stack and run with exec, so a call returns only after
 * the user has closed it and the dialog is gone by then. The pickers turn a cancelled dialog into
 * an empty result and hand paths back with the system's own separators.
 */
#include "qt/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "window/video_files.h"

namespace tb::qt {
namespace {

// "Video Files (*.mov *.avi ...)", as the dialog lists its one filter.
QString VideoFilesFilter() {
  QStringList patterns;
  for (const std::string& pattern : window::VideoFilePatterns()) {
    patterns << QString::fromStdString(pattern);
  }
  return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(window::kVideoFilesFilterName),
                                       patterns.join(' '));
}

}  // namespace

QStringList Desktop::ChooseVideoFiles(QWidget* owner, const QString& folder) {
  QFileDialog dialog(owner, QString(), folder);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(VideoFilesFilter());
  if (dialog.exec() != QDialog::Accepted) return {};
  QStringList files;
  // Qt gives paths with forward slashes; on Windows "C:/clips/a.mov" becomes "C:\clips\a.mov",
  // while elsewhere nothing changes.
  for (const QString& file : dialog.selectedFiles()) files << QDir::toNativeSeparators(file);
  return files;
}

std::optional<QString> Desktop::BrowseForFolder(const QString& title, const QString& startFolder,
                                                QWidget* owner) {
  const QString folder =
      QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
  // The picker reports a cancel as an empty string, which callers get as no value at all.
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder);
}

bool Desktop::OpenInShell(const QString& target) {
  // A web address goes to the browser, anything else is taken as a local path. The desktop's
  // opener gets the address as one argument: no shell ever sees it.
  const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
  // True says that the request was handed on, not that the program went on to open the target.
  return url.isValid() && QDesktopServices::openUrl(url);
}

void Desktop::ShowRefusal(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
  // Set before the box is shown, because changing a window's flags hides it.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Shown ahead of exec so that raise and activateWindow act on a visible window; exec then waits
  // for the answer.
  box.show();
  box.raise();
  box.activateWindow();
  box.exec();
}

void Desktop::ShowText(QWidget* owner, const QString& title, const QString& text) {
  QDialog dialog(owner);
  dialog.setWindowTitle(title);
  dialog.resize(760, 480);
  // The dialog is the parent of the view and the buttons and deletes them when it goes out of
  // scope.
  auto* view = new QPlainTextEdit(text, &dialog);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The end of a log tells why it stopped: shown first.
  view->moveCursor(QTextCursor::End);
  auto* copy = new QPushButton(QStringLiteral("Copy"), &dialog);
  auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
  close->setDefault(true);
  // Copies the whole text, whatever is selected in the view; the lambda holds its own copy of the
  // string.
  QObject::connect(copy, &QPushButton::clicked, &dialog,
                   [text] { QGuiApplication::clipboard()->setText(text); });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(view);
  layout->addLayout(buttons);
  dialog.exec();
}

// With no active window the parent is null, and the box stands on its own.
void Desktop::ShowError(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

}  // namespace tb::qt
