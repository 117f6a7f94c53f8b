#include "win32/open_files_hand_off.h"

#include "win32/wide_text.h"

namespace tb::win32 {
namespace {

constexpr const wchar_t* kMainWindowClass = L"TesselbrookMainWindow";
// Per session: each user's own starts meet, never another user's.
constexpr const wchar_t* kLockName = L"Local\\Tesselbrook.OpenFiles";
// Marks the message as ours ("TBOF"), among other programs' WM_COPYDATA.
constexpr ULONG_PTR kHandOffTag = 0x54424F46;
// A start that waits longer than this on another (a hung one) opens its own window.
constexpr DWORD kLockWaitMs = 10000;
constexpr UINT kHandOffTimeoutMs = 10000;

std::wstring ProcessImage(DWORD process) {
  const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (!handle) return {};
  std::wstring image(32768, L'\0');
  DWORD size = static_cast<DWORD>(image.size());
  if (!QueryFullProcessImageNameW(handle, 0, image.data(), &size)) size = 0;
  CloseHandle(handle);
  image.resize(size);
  return image;
}

struct Search {
  std::wstring image;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (lstrcmpW(className, kMainWindowClass) != 0 || !IsWindowVisible(window)) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Only this program file's windows: another copy or version of the program keeps its own.
  if (CompareStringOrdinal(ProcessImage(process).c_str(), -1, search->image.c_str(), -1, TRUE) ==
      CSTR_EQUAL) {
    search->windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

OpenWindowLock::OpenWindowLock() : mutex_(CreateMutexW(nullptr, FALSE, kLockName)) {
  if (!mutex_) return;
  const DWORD waited = WaitForSingleObject(mutex_, kLockWaitMs);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

OpenWindowLock::~OpenWindowLock() {
  Release();
  if (mutex_) CloseHandle(mutex_);
}

void OpenWindowLock::Release() {
  if (held_) ReleaseMutex(mutex_);
  held_ = false;
}

std::vector<HWND> OpenMainWindows() {
  Search search{ProcessImage(GetCurrentProcessId()), {}};
  if (!search.image.empty()) EnumWindows(&CollectMainWindow, reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

bool HandFilesTo(HWND window, const std::vector<std::filesystem::path>& files) {
  // The paths, each ended by a NUL.
  std::wstring payload;
  for (const std::filesystem::path& file : files) payload += file.native() + L'\0';
  COPYDATASTRUCT data{};
  data.dwData = kHandOffTag;
  data.cbData = static_cast<DWORD>(payload.size() * sizeof(wchar_t));
  data.lpData = payload.data();
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // The window that takes the files may come to the front: this start was the user's.
  AllowSetForegroundWindow(process);
  DWORD_PTR taken = FALSE;
  return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, kHandOffTimeoutMs, &taken) &&
         taken == TRUE;
}

bool HandFilesToOpenWindow(const std::vector<std::filesystem::path>& files) {
  for (HWND window : OpenMainWindows()) {
    if (HandFilesTo(window, files)) return true;
  }
  return false;
}

std::optional<std::vector<std::filesystem::path>> HandedFiles(const COPYDATASTRUCT& data) {
  if (data.dwData != kHandOffTag || data.cbData % sizeof(wchar_t) != 0 || !data.lpData) {
    return std::nullopt;
  }
  const auto* text = static_cast<const wchar_t*>(data.lpData);
  const std::wstring payload(text, data.cbData / sizeof(wchar_t));
  std::vector<std::filesystem::path> files;
  for (std::size_t at = 0; at < payload.size();) {
    const std::size_t end = payload.find(L'\0', at);
    if (end == std::wstring::npos) break;
    if (end > at) files.emplace_back(payload.substr(at, end - at));
    at = end + 1;
  }
  return files;
}

}  // namespace tb::win32
