/*
 * Carries out the end of a batch on the real desktop. The constructor hands rules_ the system
 * calls and this object, which opens the countdown and reports a failed power-off; countdown_
 * holds the countdown that WaitForCountdown waits on.
 */
#include "win32/desktop_end_of_batch.h"

#include <utility>

#include "platform/power.h"
#include "platform/sound.h"
#include "win32/desktop.h"
#include "win32/message_loop.h"
#include "window/handler_errors.h"

namespace tb::win32 {

DesktopEndOfBatch::DesktopEndOfBatch(SystemCalls calls, Desktop& desktop, int countdownSeconds)
    : desktop_(desktop), rules_(std::move(calls), *this, countdownSeconds) {}

DesktopEndOfBatch::~DesktopEndOfBatch() = default;

void DesktopEndOfBatch::OpenCountdown(int seconds, std::function<void()> elapsed) {
  // The new countdown is built before the assignment destroys an earlier one.
  countdown_ = std::make_unique<PowerOffCountdown>(seconds, std::move(elapsed), [] {});
}

PowerOffCountdown* DesktopEndOfBatch::Countdown() const {
  // A countdown that has closed stays in countdown_ but is reported as null, which is what ends
  // WaitForCountdown.
  return countdown_ && countdown_->Open() ? countdown_.get() : nullptr;
}

void DesktopEndOfBatch::ShowPowerOffError(const std::string& text) {
  desktop_.ShowError(window::kApplicationTitle, text, nullptr);
}

void DesktopEndOfBatch::WaitForCountdown() {
  RunMessagesUntil([this] { return Countdown() == nullptr; });
}

DesktopEndOfBatch::SystemCalls SystemEndOfBatchCalls() {
  // Nothing returned means success; a string is the reason for failure.
  return {[]() -> std::optional<std::string> {
            // Power off and force other programs closed: the user has seen the countdown.
            if (platform::PowerOff()) return std::nullopt;
            return "the system refused the request";
          },
          [](const std::filesystem::path& waveFile) { platform::PlaySoundFile(waveFile); }};
}

}  // namespace tb::win32
