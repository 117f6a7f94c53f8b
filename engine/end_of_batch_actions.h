#pragma once

#include <filesystem>

namespace tb {

// What a batch does when it ends, if the user asked for it. Each front end supplies its own: the
// desktop window the system's power-off and sound, the command-line program nothing, a test fakes.
class EndOfBatchActions {
 public:
  virtual ~EndOfBatchActions() = default;
  // Asks for the power-off and returns without waiting for it; a refusal is ignored.
  virtual void ShutdownComputer() = 0;
  // Plays the wave file and returns when the sound has ended.
  virtual void PlaySound(const std::filesystem::path& waveFile) = 0;
};

}  // namespace tb
