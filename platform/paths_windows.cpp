// How Windows compares paths.

#include "platform/paths.h"
#include "platform/windows_internal.h"

namespace tb::platform {

std::string PathKey(const std::filesystem::path& path) {
  // The file systems here compare names without regard to letter case, by the invariant upper
  // case of every letter, not only a to z.
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::wstring upper(wide.size(), L'\0');
  const int done = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), size,
                                 upper.data(), size, nullptr, nullptr, 0);
  return win::Narrow(done == size ? upper : wide);
}

}  // namespace tb::platform
