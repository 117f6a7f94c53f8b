#pragma once

#include <filesystem>

namespace tb::window {

// What the desktop window does when a batch ends, if the user asked for it. Each desktop program
// supplies the system's power-off and sound; a test fakes them.
class EndOfBatchActions {
 public:
  virtual ~EndOfBatchActions() = default;
  // Asks for the power-off and returns without waiting for it; a refusal is ignored.
  virtual void ShutdownComputer() = 0;
  // Plays the wave file and returns when the sound has ended.
  virtual void PlaySound(const std::filesystem::path& waveFile) = 0;
};

}  // namespace tb::window
