#include "win32/desktop_end_of_batch.h"

#include "platform/power.h"
#include "platform/sound.h"
#include "win32/desktop.h"
#include "win32/message_loop.h"
#include "window/handler_errors.h"
#include "window/power_off_texts.h"

namespace tb::win32 {

DesktopEndOfBatch::DesktopEndOfBatch(SystemCalls calls, Desktop& desktop, int countdownSeconds)
    : calls_(std::move(calls)), desktop_(desktop), countdownSeconds_(countdownSeconds) {}

DesktopEndOfBatch::~DesktopEndOfBatch() = default;

void DesktopEndOfBatch::ShutdownComputer() {
  if (Countdown()) return;
  countdown_ = std::make_unique<PowerOffCountdown>(
      countdownSeconds_, [this] { PowerOff(); }, [] {});
}

PowerOffCountdown* DesktopEndOfBatch::Countdown() const {
  return countdown_ && countdown_->Open() ? countdown_.get() : nullptr;
}

void DesktopEndOfBatch::PowerOff() {
  if (!calls_.requestPowerOff) return;
  // The user was promised a power-off: one that does not come must not pass in silence.
  if (const std::optional<std::string> refusal = calls_.requestPowerOff()) {
    desktop_.ShowError(window::kApplicationTitle, window::PowerOffFailedText(*refusal), nullptr);
  }
}

void DesktopEndOfBatch::PlaySound(const std::filesystem::path& waveFile) {
  if (calls_.playSound) calls_.playSound(waveFile);
}

void DesktopEndOfBatch::WaitForCountdown() {
  RunMessagesUntil([this] { return Countdown() == nullptr; });
}

DesktopEndOfBatch::SystemCalls SystemEndOfBatchCalls() {
  return {[]() -> std::optional<std::string> {
            // Power off and force other programs closed: the user has seen the countdown.
            if (platform::PowerOff()) return std::nullopt;
            return "the system refused the request";
          },
          [](const std::filesystem::path& waveFile) { platform::PlaySoundFile(waveFile); }};
}

}  // namespace tb::win32
