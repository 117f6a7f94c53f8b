// The shipped tesselbrook.exe: it starts with its main window and ends when that window gets the
// close command, as from its title bar.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace tb::test {
namespace {

struct Found {
  DWORD process;
  HWND window = nullptr;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<Found*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (process != found->process || std::wstring(className) != L"TesselbrookMainWindow") {
    return TRUE;
  }
  found->window = window;
  return FALSE;
}

std::wstring Program() {
  std::wstring program(TB_PROGRAM, TB_PROGRAM + sizeof TB_PROGRAM - 1);
  std::replace(program.begin(), program.end(), L'/', L'\\');
  return program;
}

// The resource of that type and number, as text.
std::string Resource(const std::wstring& file, const wchar_t* type, const wchar_t* name) {
  const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return {};
  std::string text;
  if (const HRSRC found = FindResourceW(module, name, type)) {
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    text.assign(bytes, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

TEST(ProgramTest, CarriesItsIconVersionAndManifest) {
  const std::string manifest = Resource(Program(), RT_MANIFEST, MAKEINTRESOURCEW(1));
  for (const char* part : {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"",
                           "level=\"asInvoker\"", "PerMonitorV2"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
  // The icon's directory: 64, 48, 32, 24 and 16 pixels.
  const std::string icon = Resource(Program(), RT_GROUP_ICON, MAKEINTRESOURCEW(1));
  ASSERT_GE(icon.size(), 6u);
  EXPECT_EQ(static_cast<unsigned char>(icon[4]), 5);
  // The version information holds its texts in UTF-16.
  const std::string version = Resource(Program(), RT_VERSION, MAKEINTRESOURCEW(1));
  const std::wstring product = L"Tesselbrook";
  const std::string productBytes(reinterpret_cast<const char*>(product.data()),
                                 product.size() * sizeof(wchar_t));
  EXPECT_NE(version.find(productBytes), std::string::npos);
}

TEST(ProgramTest, StartsWithItsMainWindowAndEndsOnTheCloseCommand) {
  const std::wstring program = Program();
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &started));
  Found found{started.dwProcessId};
  // A minute at most: Wine on a busy machine may take long to start a program.
  for (int tries = 0; tries < 1200 && !found.window; ++tries) {
    Sleep(50);
    EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&found));
  }
  ASSERT_NE(found.window, nullptr);
  // Fully made by the time it can be seen.
  for (int tries = 0; tries < 1200 && !IsWindowVisible(found.window); ++tries) Sleep(50);
  wchar_t caption[64] = {};
  GetWindowTextW(found.window, caption, 64);
  EXPECT_STREQ(caption, L"Tesselbrook v1.0");
  EXPECT_TRUE(IsWindowVisible(found.window));

  PostMessageW(found.window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(WaitForSingleObject(started.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  EXPECT_EQ(code, 0u);
  if (code == STILL_ACTIVE) TerminateProcess(started.hProcess, 1);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
}

}  // namespace
}  // namespace tb::test
