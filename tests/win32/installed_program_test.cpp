// The installed tesselbrook.exe, as a user meets it: opened with its file type's "Open with"
// command once per file (as Explorer opens a selection), it lists every file in one window, and
// converts them when Convert is pressed. Driven only by window messages, from outside the
// program. Run by scripts/test-windows-installed.sh, which names the sources (TB_SOURCES, separated
// by ";") and the output folder (TB_OUTPUT_FOLDER) and checks the outputs itself.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "win32/wide_text.h"

namespace tb::test {
namespace {

std::wstring Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? win32::Wide(value) : std::wstring();
}

std::vector<std::wstring> Sources() {
  std::vector<std::wstring> sources;
  std::wstring all = Variable("TB_SOURCES");
  for (std::size_t at = 0; at <= all.size();) {
    const std::size_t end = std::min(all.find(L';', at), all.size());
    if (end > at) sources.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return sources;
}

// Opens the file as "Open with" does: the command registered for the program's file type, with
// the file in place of "%1". (Wine's shell does not look up a type registered for the user alone,
// so the test starts the command itself.)
HANDLE OpenWith(const std::wstring& file) {
  wchar_t registered[1024] = {};
  DWORD size = sizeof registered;
  if (RegGetValueW(HKEY_CURRENT_USER,
                   L"Software\\Classes\\Tesselbrook.VideoFile\\shell\\open\\command", nullptr,
                   RRF_RT_REG_SZ, nullptr, registered, &size) != ERROR_SUCCESS) {
    ADD_FAILURE() << "no command registered for the file type";
    return nullptr;
  }
  std::wstring command = registered;
  const std::size_t at = command.find(L"%1");
  if (at == std::wstring::npos) {
    ADD_FAILURE() << "the registered command names no file";
    return nullptr;
  }
  command.replace(at, 2, file);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return nullptr;
  }
  CloseHandle(started.hThread);
  return started.hProcess;
}

// How long the test waits for what a program does at most: Wine on a busy machine may take a
// minute where a quiet one takes a second.
constexpr int kPatience = 120000;

HWND FindMainWindow() {
  for (int tries = 0; tries < kPatience / 50; ++tries) {
    if (HWND window = FindWindowW(L"TesselbrookMainWindow", nullptr);
        window && IsWindowVisible(window)) {
      return window;
    }
    Sleep(50);
  }
  return nullptr;
}

int RowCount(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

template <class Condition>
bool WaitFor(Condition done, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

TEST(InstalledProgram, OpensSeveralFilesInOneWindowAndConvertsThem) {
  const std::vector<std::wstring> sources = Sources();
  const std::wstring output = Variable("TB_OUTPUT_FOLDER");
  ASSERT_EQ(sources.size(), 3u);
  ASSERT_FALSE(output.empty());

  const HANDLE first = OpenWith(sources[0]);
  ASSERT_NE(first, nullptr);
  const HWND window = FindMainWindow();
  ASSERT_NE(window, nullptr);
  const HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(WaitFor([&] { return RowCount(list) == 1; }, kPatience));

  // The others, one start each: each hands its file to the open window and ends.
  for (std::size_t at = 1; at < sources.size(); ++at) {
    const HANDLE other = OpenWith(sources[at]);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(WaitForSingleObject(other, kPatience), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(other, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(other);
  }
  EXPECT_TRUE(WaitFor([&] { return RowCount(list) == 3; }, kPatience)) << RowCount(list);
  EXPECT_EQ(WaitForSingleObject(first, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  const HWND folder = FindWindowExW(window, nullptr, WC_EDITW, nullptr);
  const HWND convert = FindWindowExW(window, nullptr, WC_BUTTONW, L"Convert");
  const HWND stop = FindWindowExW(window, nullptr, WC_BUTTONW, L"Stop");
  const HWND presets = FindWindowExW(window, nullptr, WC_COMBOBOXW, nullptr);
  ASSERT_TRUE(folder && convert && stop && presets);
  SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(output.c_str()));
  SendMessageW(presets, CB_SETCURSEL, 4, 0);  // PSP: the quickest
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(convert), BN_CLICKED),
               reinterpret_cast<LPARAM>(convert));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(stop) != 0; }, kPatience));
  // The batch has ended when Stop is disabled again.
  EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(stop); }, 3 * kPatience));
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  EXPECT_STREQ(title, L"Tesselbrook v1.0");

  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(WaitForSingleObject(first, kPatience), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(first, &code);
  EXPECT_EQ(code, 0u);
  if (code == STILL_ACTIVE) TerminateProcess(first, 1);
  CloseHandle(first);
}

}  // namespace
}  // namespace tb::test
