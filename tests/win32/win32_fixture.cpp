/*
 * Drives the main window and the settings dialog from the test's own thread, by sending messages
 * and reading the controls back. A timer runs a test's step from whichever message loop is
 * dispatching, which lets a test act while a modal dialog holds the thread. MakeWindows comes
 * before anything that touches the form, and TearDown stops the timers before the windows go. The
 * pending steps are kept in one map shared by the whole program.
 */
#include "tests/win32/win32_fixture.h"

#include <commctrl.h>
#include <shlobj.h>

#include <map>

#include "win32/message_loop.h"
#include "win32/wide_text.h"

namespace tb::test {
namespace {

struct Repetition {
  std::function<bool()> step;
  bool running = false;
};

// Keyed by the timer's id, the one thing a timer callback is given to find its step by.
std::map<UINT_PTR, Repetition>& Repetitions() {
  static std::map<UINT_PTR, Repetition> repetitions;
  return repetitions;
}

void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD) {
  const auto found = Repetitions().find(timer);
  // A tick already queued when its timer was killed finds no entry, and one dispatched by a loop
  // inside the step finds it running. Both do nothing.
  if (found == Repetitions().end() || found->second.running) return;
  found->second.running = true;
  // The step may run messages itself; it is looked up again afterwards.
  const bool done = found->second.step();
  const auto after = Repetitions().find(timer);
  if (after == Repetitions().end()) return;
  after->second.running = false;
  if (done) {
    KillTimer(nullptr, timer);
    Repetitions().erase(after);
  }
}

}  // namespace

std::string TextOf(HWND control) {
  wchar_t text[1024] = {};
  SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return win32::Narrow(text);
}

win32::DesignRect PlaceOf(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  // A RECT is passed as two points, so both corners move from screen to parent coordinates in one
  // call.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

void Click(HWND button) {
  // A failed assertion leaves only this function: no click is sent, and the calling test goes on.
  ASSERT_TRUE(IsWindowEnabled(button));
  SendMessageW(button, BM_CLICK, 0, 0);
}

void Repeatedly(std::function<bool()> step) {
  // Without a window, SetTimer picks a new id. Ticks come only while messages are dispatched, so
  // the entry below is in place before the first one.
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, &RunStep);
  Repetitions()[timer] = {std::move(step)};
}

void StopRepeating() {
  for (const auto& [timer, repetition] : Repetitions()) KillTimer(nullptr, timer);
  Repetitions().clear();
}

void Win32Fixture::TearDown() {
  // First, because the last ProcessMessages would otherwise still run steps on windows that are
  // gone.
  StopRepeating();
  settings_.reset();
  form_.reset();
  win32::ProcessMessages();
}

void Win32Fixture::MakeWindows() {
  form_ = std::make_unique<win32::MainWindow>(win32::MainWindow::Services{
      desktop, store, system, endOfBatch, {encoder.Paths(), encoder.SoundFile()}, false});
  // Made second because it needs the form's handle. The form gets a plain pointer, and the fixture
  // stays the owner.
  settings_ = std::make_unique<win32::SettingsDialog>(store, desktop, form_->Handle());
  form_->SetSettingsDialog(settings_.get());
  form_->Show(SW_SHOWNOACTIVATE);
  win32::ProcessMessages();
}

void Win32Fixture::WaitForBatch() {
  const DWORD start = GetTickCount();
  // Real time, at most two minutes, so a stuck batch fails the test instead of hanging it. The
  // unsigned difference stays right when the tick count wraps.
  while (form_->Logic().BatchRunning() && GetTickCount() - start < 120000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    win32::ProcessMessages();
  }
  ASSERT_FALSE(form_->Logic().BatchRunning());
}

std::vector<std::string> Win32Fixture::Column(int column) const {
  std::vector<std::string> texts;
  const int rows = static_cast<int>(SendMessageW(form_->Lv, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    wchar_t text[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 1024;
    SendMessageW(form_->Lv, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    texts.push_back(win32::Narrow(text));
  }
  return texts;
}

std::vector<int> Win32Fixture::ImageIndexes() const {
  std::vector<int> indexes;
  const int rows = static_cast<int>(SendMessageW(form_->Lv, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    LVITEMW item{};
    // LVM_GETITEMW takes the row from iItem and fills only what the mask names, unlike
    // LVM_GETITEMTEXTW, which takes the row in wParam.
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(form_->Lv, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    indexes.push_back(item.iImage);
  }
  return indexes;
}

int Win32Fixture::ImageCount() const {
  const auto list =
      reinterpret_cast<HIMAGELIST>(SendMessageW(form_->Lv, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  return ImageList_GetImageCount(list);
}

void Win32Fixture::SelectRows(const std::vector<int>& rows) {
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED;
  // Index -1 means every row. The old selection is cleared first, so exactly the given rows end up
  // selected.
  SendMessageW(form_->Lv, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&none));
  for (int row : rows) {
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    SendMessageW(form_->Lv, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&selected));
  }
}

void Win32Fixture::Drop(const std::vector<std::string>& paths) {
  // DROPFILES, then the wide paths, each ended by a zero, and one more zero at the end.
  std::wstring names;
  for (const std::string& path : paths) names += win32::Wide(path) + L'\0';
  names += L'\0';
  // The string's size counts its zeros: for the one path "C:\a" it is 4 + 1 + 1 = 6 characters, 12
  // bytes after the header.
  const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GHND, size);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(names.begin(), names.end(),
            reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES)));
  GlobalUnlock(memory);
  // The window takes the memory and frees it with DragFinish.
  SendMessageW(form_->Lv, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

void Win32Fixture::Add(const std::vector<std::string>& files) {
  // Queued before the click, which is sent and so returns only after the button's handler has run.
  desktop.chosenFiles.push_back(files);
  Click(form_->btnAddFiles);
}

}  // namespace tb::test
