// Tesselbrook on Windows: makes the main window and the settings dialog with the system's own
// controls, lists the video files named on the command line (as Explorer's "Open with" names
// them), and runs until the main window is closed; nothing is saved at exit, since every setting
// is stored as it changes. Files named while the program's window is already open go to that
// window instead, so that a selection opened at once (one start per file) is listed together.
//
//   tesselbrook.exe [FILE...]

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/program.h"
#include "platform/system.h"
#include "settings/preferences.h"
#include "win32/desktop.h"
#include "win32/desktop_end_of_batch.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"
#include "win32/open_files_hand_off.h"
#include "win32/settings_dialog.h"

namespace {

// The files named on the command line, by their full paths, which another start's window can
// open too.
std::vector<std::filesystem::path> FullPaths(std::vector<std::filesystem::path> named) {
  for (std::filesystem::path& file : named) file = tb::platform::AbsolutePath(file);
  return named;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> named = tb::platform::NamedPaths(argc, argv);
  tb::win32::OpenWindowLock openWindowLock;
  if (!named.empty() && tb::win32::HandFilesToOpenWindow(FullPaths(named))) return 0;

  // The file dialogs are COM objects of this one thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  tb::win32::Desktop desktop;
  tb::settings::Preferences store;
  tb::System system;
  tb::win32::DesktopEndOfBatch endOfBatch(tb::win32::SystemEndOfBatchCalls(), desktop);

  tb::win32::MainWindow mainWindow({desktop, store, system, endOfBatch});
  tb::win32::SettingsDialog settingsDialog(store, desktop, mainWindow.Handle());
  mainWindow.SetSettingsDialog(&settingsDialog);
  mainWindow.Logic().CommandLineFiles(named);

  mainWindow.Show(SW_SHOWDEFAULT);
  openWindowLock.Release();
  tb::win32::RunMessagesUntil([] { return false; });
  // A power-off that a batch promised is still due after the window has been closed.
  endOfBatch.WaitForCountdown();
  CoUninitialize();
  return 0;
}
