#pragma once
// The end of a batch in the Qt window: the rules of window/end_of_batch.h, with the countdown as a
// small window of its own and a refused power-off in an error box.

#include <QPointer>
#include <filesystem>
#include <functional>
#include <string>

#include "qt/power_off_countdown.h"
#include "window/end_of_batch.h"

namespace tb::qt {

class Desktop;

class DesktopEndOfBatch : public window::EndOfBatchActions, private window::EndOfBatch::View {
 public:
  using SystemCalls = window::EndOfBatchCalls;

  static constexpr int kCountdownSeconds = window::EndOfBatch::kCountdownSeconds;

  DesktopEndOfBatch(SystemCalls calls, Desktop& desktop, int countdownSeconds = kCountdownSeconds);
  ~DesktopEndOfBatch() override;

  // Opens the countdown (one at a time) and returns at once.
  void ShutdownComputer() override { rules_.ShutdownComputer(); }
  void PlaySound(const std::filesystem::path& waveFile) override { rules_.PlaySound(waveFile); }

  // The open countdown, if any.
  PowerOffCountdown* Countdown() const { return countdown_; }
  // Waits, handling events, until an open countdown has ended or been cancelled: the program
  // must not end while the power-off it promised is still due.
  void WaitForCountdown();

 private:
  bool CountdownOpen() const override { return countdown_ != nullptr; }
  void OpenCountdown(int seconds, std::function<void()> elapsed) override;
  void ShowPowerOffError(const std::string& text) override;

  Desktop& desktop_;
  QPointer<PowerOffCountdown> countdown_;
  window::EndOfBatch rules_;
};

}  // namespace tb::qt
