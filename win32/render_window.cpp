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

#include "win32/desktop.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"
#include "win32/settings_dialog.h"
#include "window/settings_store.h"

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
  tb::window::NoSettingsStore store;
  SampleSizes system;
  NoEndOfBatch endOfBatch;
  tb::win32::MainWindow form({desktop, store, system, endOfBatch, tb::DefaultRunPaths(), false});
  tb::win32::SettingsDialog settings(store, desktop, form.Handle());
  form.SetSettingsDialog(&settings);

  const struct {
    const char* path;
    std::int64_t size;
    const char* status;
  } samples[] = {
      {"C:\\Users\\alex\\Videos\\Holiday 2023\\beach.mov", 734003200, "Converted"},
      {"C:\\Users\\alex\\Videos\\Holiday 2023\\harbour at night.mkv", 1288490189, "Converted"},
      {"C:\\Users\\alex\\Videos\\Holiday 2023\\boat trip.avi", 402653184, "Converting..."},
      {"C:\\Users\\alex\\Videos\\recordings\\talk.webm", 91750400, "Ready..."},
      {"C:\\Users\\alex\\Videos\\recordings\\old clip.flv", 5242880, "Ready..."},
  };
  std::vector<std::string> files;
  for (const auto& sample : samples) {
    system.sizes[sample.path] = sample.size;
    files.push_back(sample.path);
  }
  tb::window::MainWindow& logic = form.Logic();
  logic.AddFiles(files);
  for (int row = 0; row < logic.Rows().Count(); ++row) logic.SetRowStatus(row, samples[row].status);
  form.SetOutputFolderText("C:\\Users\\alex\\Videos\\PlayStation\\");
  SendMessageW(form.ComboBox1, CB_SETCURSEL, 5, 0);
  for (tb::RunButton button : {tb::RunButton::AddFiles, tb::RunButton::Convert,
                               tb::RunButton::Remove, tb::RunButton::ClearAll}) {
    logic.SetButtonEnabled(button, false);
  }
  logic.SetButtonEnabled(tb::RunButton::Stop, true);
  logic.SetProgressMaximum(1260);
  logic.SetProgressPosition(529);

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
