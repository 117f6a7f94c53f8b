// The end-of-batch sound on Windows.

#include "platform/windows_internal.h"
// After windows.h, which it needs.
#include <mmsystem.h>

#include "platform/sound.h"

namespace tb::platform {

void PlaySoundFile(const std::filesystem::path& waveFile) {
  // Always the file, never a sound alias of that name, and no default sound in its place.
  PlaySoundW(waveFile.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT);
}

}  // namespace tb::platform
