#include "ui/application.h"

#include <QApplication>
#include <stdexcept>

#include "ui/desktop.h"
#include "ui/pictures.h"
#include "util/text_routines.h"

namespace tb::ui {

void InitialiseApplication() {
  // The name, not the display name: a display name would be appended to every window's caption.
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral("tesselbrook"));
  QApplication::setWindowIcon(ProgramIcon());
}

QString ApplicationTitle() {
  return QCoreApplication::applicationName();
}

void ReportHandlerError(Desktop& desktop, const std::exception_ptr& error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    message = caught.what();
  } catch (...) {
    message = "Unknown error";
  }
  desktop.ShowError(ApplicationTitle(), QString::fromStdString(ErrorBoxText(message)));
}

}  // namespace tb::ui
