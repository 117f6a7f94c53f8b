// Letter case on Windows, as its file systems compare names.

#include "platform/letter_case.h"
#include "platform/windows_internal.h"

namespace tb::platform {

std::string CaseBlindKey(std::string_view text) {
  // The invariant capital of every UTF-16 unit, as the file systems' own tables give it.
  const std::wstring wide = win::Widen(std::string(text));
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::wstring upper(wide.size(), L'\0');
  const int done = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), size,
                                 upper.data(), size, nullptr, nullptr, 0);
  return done == size ? win::Narrow(upper) : std::string(text);
}

}  // namespace tb::platform
