#include "qt/application.h"

#include <QApplication>

#include "qt/pictures.h"
#include "window/handler_errors.h"

namespace tb::qt {

void InitialiseApplication() {
  // The name, not the display name: a display name would be appended to every window's caption.
  QCoreApplication::setApplicationName(QString::fromUtf8(window::kApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral("tesselbrook"));
  QApplication::setWindowIcon(ProgramIcon());
}

QString ApplicationTitle() {
  return QCoreApplication::applicationName();
}

}  // namespace tb::qt
