// The end-of-batch sound on POSIX systems.

#include "platform/sound.h"

namespace tb::platform {

void PlaySoundFile(const std::filesystem::path&) {
  // No portable call: the desktop window plays the sound through the desktop's sound service.
}
}  // namespace tb::platform
