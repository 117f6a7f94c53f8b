// The user's regional settings on Windows.

#include "platform/windows_internal.h"

#include "platform/regional_settings.h"

namespace tb::platform {

std::string UserDecimalSeparator() {
  // LOCALE_SDECIMAL holds at most three characters and the terminating zero.
  wchar_t separator[4] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) == 0) return ".";
  return win::Narrow(separator);
}

}  // namespace tb::platform
