#include "platform/platform.h"
#include "qt/system_end_of_batch.h"

namespace tb::qt {

// Power off and force other programs closed: the user has seen the countdown.
constexpr unsigned kPowerOffForced = 12;

std::optional<std::string> RequestSystemPowerOff() {
  if (platform::ShutdownComputer(kPowerOffForced)) return std::nullopt;
  return "the system refused the request";
}

void PlaySystemSound(const std::filesystem::path& waveFile) {
  platform::PlaySoundFile(waveFile);
}

}  // namespace tb::qt
