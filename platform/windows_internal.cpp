// The shared pieces of the platform layer's Windows files.

#include "platform/windows_internal.h"

#include <sddl.h>

#include <vector>

namespace tb::platform::win {
namespace {

// The security descriptor, in the system's text form, that lets the current user alone in; empty
// when the user cannot be told.
std::wstring CurrentUserOnlyText(bool folder) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const OwnedHandle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  LPWSTR sid = nullptr;
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size) ||
      !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
    return {};
  }
  // Protected from inheriting the parent's entries; full access for that user, none for others. A
  // folder hands the entry on to what is made inside it.
  std::wstring descriptor =
      std::wstring(folder ? L"D:P(A;OICI;FA;;;" : L"D:P(A;;FA;;;") + sid + L")";
  LocalFree(sid);
  return descriptor;
}

}  // namespace

std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, result.data(), wide);
  return result;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

CurrentUserOnly::CurrentUserOnly(bool inheritable, bool folder) {
  const std::wstring text = CurrentUserOnlyText(folder);
  if (!text.empty()) {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                         &descriptor_, nullptr);
  }
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = descriptor_;
  attributes_.bInheritHandle = inheritable ? TRUE : FALSE;
}

CurrentUserOnly::~CurrentUserOnly() {
  LocalFree(descriptor_);
}

}  // namespace tb::platform::win
