// Powering off on Windows.

#include "platform/power.h"
#include "platform/windows_internal.h"

namespace tb::platform {

bool PowerOff() {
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
  return ExitWindowsEx(EWX_POWEROFF | EWX_FORCE, 0) != 0;
}

}  // namespace tb::platform
