#pragma once
// The desktop program's end of a batch: the power-off after a countdown that can be cancelled,
// and the sound. How the system is asked for either is handed in, so that a test fakes both; a
// power-off that the system refuses is reported in an error box. Each toolkit shows the countdown
// and the box.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "window/end_of_batch_actions.h"

namespace tb::window {

// The sound that a batch's end plays: shipped beside the program, or where it is installed.
std::filesystem::path DefaultSoundFile();

struct EndOfBatchCalls {
  // Asks the system to power off: nothing when the request was taken, else why it was not.
  std::function<std::optional<std::string>()> requestPowerOff;
  // Plays the wave file and returns when it has ended.
  std::function<void(const std::filesystem::path&)> playSound;
};

class EndOfBatch : public EndOfBatchActions {
 public:
  // What a toolkit shows of it.
  class View {
   public:
    virtual ~View() = default;
    virtual bool CountdownOpen() const = 0;
    // Opens the countdown and returns at once; elapsed is called once the time has run out.
    virtual void OpenCountdown(int seconds, std::function<void()> elapsed) = 0;
    virtual void ShowPowerOffError(const std::string& text) = 0;
  };

  static constexpr int kCountdownSeconds = 60;

  EndOfBatch(EndOfBatchCalls calls, View& view, int countdownSeconds = kCountdownSeconds);

  // Opens the countdown (one at a time) and returns at once.
  void ShutdownComputer() override;
  void PlaySound(const std::filesystem::path& waveFile) override;

 private:
  void PowerOff();

  EndOfBatchCalls calls_;
  View& view_;
  int countdownSeconds_;
};

}  // namespace tb::window
