#include "ui/application.h"

#include <QApplication>

#include "ui/pictures.h"
#include "window/handler_errors.h"

namespace tb::ui {

void InitialiseApplication() {
  // The name, not the display name: a display name would be appended to every window's caption.
  QCoreApplication::setApplicationName(QString::fromUtf8(window::kApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral("tesselbrook"));
  QApplication::setWindowIcon(ProgramIcon());
}

QString ApplicationTitle() {
  return QCoreApplication::applicationName();
}

}  // namespace tb::ui
