// Tesselbrook: the desktop program. Makes the main window and the settings dialog, lists the video
// files named on the command line (as a file manager's "Open with" names them), and runs until
// the main window is closed; nothing is saved at exit, since every setting is stored as it changes.
//
//   tesselbrook [FILE...]
//   tesselbrook --version

#include <QApplication>
#include <QSysInfo>
#include <cstdio>
#include <cstring>

#include "platform/program.h"
#include "platform/system.h"
#include "qt/application.h"
#include "qt/desktop.h"
#include "qt/desktop_end_of_batch.h"
#include "qt/main_window.h"
#include "qt/settings_dialog.h"
#include "qt/system_end_of_batch.h"
#include "qt/when_signalled.h"
#include "settings/preferences.h"

namespace {

// Where windows need an X11 or Wayland display, say so plainly instead of letting the toolkit
// abort with a message of its own.
bool DisplayMissing() {
  const QString kernel = QSysInfo::kernelType();
  if (kernel == QLatin1String("winnt") || kernel == QLatin1String("darwin")) return false;
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  // File managers name files by their full paths: a lone "--version" is no file.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("Tesselbrook " TESSELBROOK_VERSION);
    return 0;
  }
  if (DisplayMissing()) {
    std::fputs(
        "tesselbrook: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
        "set).\nStart it from a desktop session, or under a virtual display such as "
        "xvfb-run.\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  tb::qt::InitialiseApplication();

  tb::qt::Desktop desktop;
  tb::settings::Preferences store;
  tb::System system;
  tb::qt::DesktopEndOfBatch endOfBatch({tb::qt::RequestSystemPowerOff, tb::qt::PlaySystemSound},
                                       desktop);

  tb::qt::MainWindow mainWindow({desktop, store, system, endOfBatch});
  auto* settingsDialog = new tb::qt::SettingsDialog(store, desktop, &mainWindow);
  mainWindow.SetSettingsDialog(settingsDialog);
  // The toolkit has taken its own options out of the arguments by now; the paths keep their bytes.
  mainWindow.Logic().CommandLineFiles(tb::platform::NamedPaths(argc, argv));

  // A logout, a shutdown or a termination request ends the program as its close command does,
  // without the end-of-batch actions.
  const auto closer = tb::qt::EndOnInterrupt(mainWindow.Logic());
  mainWindow.show();
  const int result = application.exec();
  // A power-off that a batch promised is still due after the window has been closed.
  endOfBatch.WaitForCountdown();
  return result;
}
