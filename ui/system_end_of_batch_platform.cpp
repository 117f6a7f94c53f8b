#include "ui/system_end_of_batch.h"
#include "util/platform.h"

namespace tb::ui {

// Power off and force other programs closed: the user has seen the countdown.
constexpr unsigned kPowerOffForced = 12;

std::optional<std::string> RequestSystemPowerOff() {
  if (platform::ShutdownComputer(kPowerOffForced)) return std::nullopt;
  return "the system refused the request";
}

void PlaySystemSound(const std::filesystem::path& waveFile) {
  platform::PlaySoundFile(waveFile);
}

}  // namespace tb::ui
