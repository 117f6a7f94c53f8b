#pragma once
// What the Windows files of the platform layer share: text conversion, handles that close
// themselves, the system's errors and security descriptors for files of the current user alone.
// Only the platform layer's own Windows files include this.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <system_error>

namespace tb::platform::win {

// Enough for any path the system hands out (the longest a path can be is 32767 characters).
inline constexpr DWORD kLongestPath = 32768;

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring Widen(const std::string& text, UINT codePage = CP_UTF8);
std::string Narrow(const std::wstring& text);

inline std::system_error SystemError(DWORD code, const std::string& what) {
  return std::system_error(static_cast<int>(code), std::system_category(), what);
}

// Closes a handle when it goes out of scope.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~OwnedHandle() {
    if (valid()) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Security attributes for a file or folder that the current user alone may open.
class CurrentUserOnly {
 public:
  // Whether a child process may inherit the handle it is opened with; a folder's entry is handed
  // on to what is made inside it.
  explicit CurrentUserOnly(bool inheritable, bool folder = false);
  ~CurrentUserOnly();
  CurrentUserOnly(const CurrentUserOnly&) = delete;
  CurrentUserOnly& operator=(const CurrentUserOnly&) = delete;
  SECURITY_ATTRIBUTES* get() { return &attributes_; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace tb::platform::win
