// Shows the windows in the states that the documentation's pictures show, one after another, for a
// script to take each picture from the screen (scripts/render-windows.sh): the main window in the
// middle of a batch with the settings dialog beside it, the main window once the batch has
// finished, and the failed row's tooltip over it. Nothing is stored, opened or converted.
//
//   tesselbrook_render_window.exe SIGNAL_FOLDER
//
// For each picture it writes SIGNAL_FOLDER\picture, a line "FILE LEFT TOP WIDTH HEIGHT" (the
// picture's file name and its place on the screen), then a line "LEFT TOP WIDTH HEIGHT" for each
// window to be taken on its own and drawn over it (a tooltip, which a picture of the virtual
// display's screen shows black), and goes on once that file has been deleted.

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "platform/files.h"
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

class NoEndOfBatch : public tb::window::EndOfBatchActions {
 public:
  void ShutdownComputer() override {}
  void PlaySound(const std::filesystem::path&) override {}
};

void RunMessagesFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) tb::win32::WaitForEvents({}, 50);
}

// Asks for the picture of that part of the screen, and waits until it has been taken.
bool Offer(const std::filesystem::path& signals, const char* file, const RECT& place,
           const std::vector<RECT>& over = {}) {
  {
    std::ofstream request(signals / "picture.new", std::ios::binary);
    const auto line = [&request](const RECT& rect) {
      request << rect.left << ' ' << rect.top << ' ' << rect.right - rect.left << ' '
              << rect.bottom - rect.top << '\n';
    };
    request << file << ' ';
    line(place);
    for (const RECT& window : over) line(window);
  }
  if (!tb::platform::RenameReplacing(signals / "picture.new", signals / "picture")) return false;
  const DWORD start = GetTickCount();
  while (tb::platform::FileExists(signals / "picture")) {
    if (GetTickCount() - start > 60000) return false;
    tb::win32::WaitForEvents({}, 50);
  }
  return true;
}

RECT PlaceOf(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  return place;
}

// Rests the pointer on the row's file name until its tooltip shows; the tooltip's place, or
// nothing when it did not show.
std::optional<RECT> ShowRowTooltip(tb::win32::MainWindow& form, int row) {
  RECT label{LVIR_LABEL, 0, 0, 0};
  SendMessageW(form.Lv, LVM_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&label));
  POINT pointer{label.left + (label.right - label.left) / 3, (label.top + label.bottom) / 2};
  POINT screen = pointer;
  ClientToScreen(form.Lv, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(form.Lv, WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x, pointer.y));
  const HWND tip = form.RowTips().Handle();
  const DWORD start = GetTickCount();
  while (!IsWindowVisible(tip)) {
    if (GetTickCount() - start > 5000) return std::nullopt;
    tb::win32::WaitForEvents({}, 50);
  }
  RunMessagesFor(500);
  return PlaceOf(tip);
}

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
  tb::win32::MainWindow form({desktop, store, system, endOfBatch, {}, false});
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
  RunMessagesFor(1500);
  bool offered = Offer(signals, "main-window-windows.png", PlaceOf(form.Handle())) &&
                 Offer(signals, "settings-dialog-windows.png", PlaceOf(settings.Handle()));

  ShowWindow(settings.Handle(), SW_HIDE);
  tb::window::FinishSampleBatch(form.Logic(), batch);
  RunMessagesFor(1000);
  offered = offered && Offer(signals, "main-window-finished-windows.png", PlaceOf(form.Handle()));

  const std::optional<RECT> tooltip = ShowRowTooltip(form, tb::window::kSampleFailedRow);
  if (!tooltip) std::fputs("the row's tooltip did not show\n", stderr);
  if (tooltip) {
    // The window and the tooltip, which may reach beyond it.
    RECT both;
    const RECT window = PlaceOf(form.Handle());
    UnionRect(&both, &window, &*tooltip);
    offered = offered && Offer(signals, "row-tooltip-windows.png", both, {*tooltip});
  }
  offered = offered && tooltip;
  return offered ? 0 : 1;
}
