// The user's folders on Windows.

#include "platform/windows_internal.h"
// After windows.h, which they need.
#include <shlobj.h>

#include "platform/file_names.h"
#include "platform/folders.h"

namespace tb::platform {

path TempFolder() {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  // On success the length leaves out the terminating zero, but for a buffer too small it is the
  // size needed, zero included; 300 against 261 means a second call.
  if (length >= buffer.size()) {
    buffer.assign(length + 1, L'\0');
    length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  // Zero is a failure; a length still too large means the setting grew between the two calls.
  if (length == 0 || length >= buffer.size()) return {};
  return WithTrailingDelimiter(path(buffer.substr(0, length)));
}

namespace {

path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR folder = nullptr;
  path found;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) found = folder;
  // Needed after a failure too; a null pointer does nothing here.
  CoTaskMemFree(folder);
  return found;
}

}  // namespace

path VideosFolder() {
  return WithTrailingDelimiter(KnownFolder(FOLDERID_Videos));
}

path UserConfigFolder() {
  return KnownFolder(FOLDERID_RoamingAppData);
}

}  // namespace tb::platform
