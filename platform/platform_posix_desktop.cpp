// The platform layer on POSIX systems: the user's language, settings and the end of a batch.

#include <langinfo.h>
#include <locale.h>

#include "platform/platform.h"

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

std::string PathTextKey(const std::string& text) {
  // File names are case-sensitive here: CLIP.mp4 and clip.mp4 are two files.
  return text;
}

bool HasRegistry() {
  return false;
}

std::unique_ptr<RegistryKey> OpenCurrentUserRegistryKey(const std::string&) {
  return nullptr;
}

bool ShutdownComputer(unsigned) {
  // No portable call: the desktop window asks the session's login manager itself.
  return false;
}

void PlaySoundFile(const path&) {
  // No portable call: the desktop window plays the sound through the desktop's sound service.
}

}  // namespace tb::platform
