#pragma once
// The desktop program's end of a batch: the power-off after a countdown that can be cancelled,
// and the sound. How the system is asked for either is handed in, so that a test fakes both; a
// power-off that the system refuses is reported in an error box.

#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/end_of_batch_actions.h"
#include "qt/power_off_countdown.h"

namespace tb::qt {

class Desktop;

class DesktopEndOfBatch : public EndOfBatchActions {
 public:
  struct SystemCalls {
    // Asks the system to power off: nothing when the request was taken, else why it was not.
    std::function<std::optional<std::string>()> requestPowerOff;
    // Plays the wave file and returns when it has ended.
    std::function<void(const std::filesystem::path&)> playSound;
  };

  static constexpr int kCountdownSeconds = 60;

  DesktopEndOfBatch(SystemCalls calls, Desktop& desktop, int countdownSeconds = kCountdownSeconds);
  ~DesktopEndOfBatch() override;

  // Opens the countdown (one at a time) and returns at once.
  void ShutdownComputer() override;
  void PlaySound(const std::filesystem::path& waveFile) override;

  // The open countdown, if any.
  PowerOffCountdown* Countdown() const { return countdown_; }
  // Waits, handling events, until an open countdown has ended or been cancelled: the program
  // must not end while the power-off it promised is still due.
  void WaitForCountdown();

 private:
  void PowerOff();

  SystemCalls calls_;
  Desktop& desktop_;
  int countdownSeconds_;
  QPointer<PowerOffCountdown> countdown_;
};

}  // namespace tb::qt
