// Shows the main window in the middle of a batch and the settings dialog beside it, so that a
// screenshot can be taken of them for the project's documentation (scripts/render-windows.sh).
// Nothing is stored, opened or converted.
//
//   tesselbrook_render_window.exe SIGNAL_FOLDER
//
// Writes SIGNAL_FOLDER\ready once both windows are drawn, and ends when SIGNAL_FOLDER\done
// appears.

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "settings/preferences.h"
#include "win32/desktop.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"
#include "win32/settings_dialog.h"
#include "window/sample_batch.h"

namespace {

// Sizes for the sample files, which need not exist.
class SampleSizes : public tb::System {
 public:
  std::map<std::filesystem::path, std::int64_t> sizes;
  std::int64_t FileSizeOf(const std::filesystem::path& file) override {
    const auto found = sizes.find(file);
    return found == sizes.end() ? -1 : found->second;
  }
  bool DirectoryExists(const std::filesystem::path&) override { return true; }
};

class NoEndOfBatch : public tb::EndOfBatchActions {
 public:
  void ShutdownComputer() override {}
  void PlaySound(const std::filesystem::path&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tesselbrook_render_window SIGNAL_FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path signals = argv[1];
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  tb::win32::Desktop desktop;
  tb::settings::NoPreferences store;
  SampleSizes system;
  NoEndOfBatch endOfBatch;
  tb::win32::MainWindow form({desktop, store, system, endOfBatch, tb::DefaultRunPaths(), false});
  tb::win32::SettingsDialog settings(store, desktop, form.Handle());
  form.SetSettingsDialog(&settings);

  const tb::window::SampleBatch batch =
      tb::window::SampleBatchIn("C:\\Users\\alex\\Videos\\", '\\');
  for (const tb::window::SampleFile& file : batch.files) system.sizes[file.path] = file.size;
  tb::window::ShowSampleBatch(form.Logic(), batch);
  form.SetOutputFolderText(batch.outputFolder);
  SendMessageW(form.ComboBox1, CB_SETCURSEL, static_cast<WPARAM>(batch.presetIndex), 0);

  // Side by side, apart, with the pointer away from every hint.
  SetWindowPos(form.Handle(), nullptr, 8, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  SetWindowPos(settings.Handle(), nullptr, 760, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(settings.Handle(), SW_SHOWNOACTIVATE);
  SetCursorPos(1270, 1010);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 1500) tb::win32::WaitForEvents({}, 100);
  std::ofstream(signals / "ready") << "ready\n";
  while (!std::filesystem::exists(signals / "done")) tb::win32::WaitForEvents({}, 100);
  return 0;
}
