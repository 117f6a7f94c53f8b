// The platform layer on Windows: the user's language and the end of a batch.

#include "platform/platform_win_internal.h"
// After windows.h, which it needs.
#include <mmsystem.h>

#include "platform/platform.h"

namespace tb::platform {

std::string UserDecimalSeparator() {
  // LOCALE_SDECIMAL holds at most three characters and the terminating zero.
  wchar_t separator[4] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) == 0) return ".";
  return win::Narrow(separator);
}

std::string PathTextKey(const std::string& text) {
  // The file systems here compare names without regard to letter case, by the invariant upper
  // case of every letter, not only a to z.
  const std::wstring wide = win::Widen(text);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::wstring upper(wide.size(), L'\0');
  const int done = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), size,
                                 upper.data(), size, nullptr, nullptr, 0);
  return done == size ? win::Narrow(upper) : text;
}

bool ShutdownComputer(unsigned flags) {
  // Powering off needs the shutdown privilege enabled in our own token; whether that worked is
  // for ExitWindowsEx to tell.
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &wanted.Privileges[0].Luid)) {
      TOKEN_PRIVILEGES previous{};
      DWORD length = 0;
      AdjustTokenPrivileges(token, FALSE, &wanted, sizeof previous, &previous, &length);
    }
    CloseHandle(token);
  }
  return ExitWindowsEx(flags, 0) != 0;
}

void PlaySoundFile(const path& waveFile) {
  // Always the file, never a sound alias of that name, and no default sound in its place.
  PlaySoundW(waveFile.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT);
}

}  // namespace tb::platform
