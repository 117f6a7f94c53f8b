#pragma once
// The sound at the end of a batch.

#include <filesystem>

namespace tb::platform {

// Plays a wave file and returns when it has ended; nothing happens without a sound device, nor
// where the system has no portable call (POSIX: the desktop window uses the desktop's sound
// service).
void PlaySoundFile(const std::filesystem::path& waveFile);

}  // namespace tb::platform
