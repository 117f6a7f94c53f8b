#pragma once
// How the desktop is asked to power off and to play the end-of-batch sound:
// system_end_of_batch_linux.cpp (the login manager over D-Bus, the desktop's sound service).

#include <filesystem>
#include <optional>
#include <string>

namespace tb::qt {

// Asks for the power-off without interaction. Nothing when the request was taken; otherwise why
// it was not, in a few words for a message box.
std::optional<std::string> RequestSystemPowerOff();
// Plays the wave file and returns when it has ended. Without a sound device nothing plays and
// nothing is shown.
void PlaySystemSound(const std::filesystem::path& waveFile);

}  // namespace tb::qt
