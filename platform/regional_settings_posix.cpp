// The user's regional settings on POSIX systems.

#include <langinfo.h>
#include <locale.h>

#include "platform/regional_settings.h"

namespace tb::platform {

std::string UserDecimalSeparator() {
  // The user's own numeric locale, asked for without switching the program's.
  const locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (!user) return ".";
  const char* separator = ::nl_langinfo_l(RADIXCHAR, user);
  std::string result = separator && separator[0] != '\0' ? separator : ".";
  ::freelocale(user);
  return result;
}

}  // namespace tb::platform
