/*
 * Puts a countdown shown by the view before the power-off request, which is made only once the
 * view reports that the time has run out; a call that was left empty is skipped.
 */
#include "window/end_of_batch.h"

#include <utility>

#include "platform/program.h"
#include "platform/program_files.h"
#include "window/power_off_texts.h"

namespace tb::window {

std::filesystem::path DefaultSoundFile() {
  return ShippedFile(platform::ProgramFile().parent_path(), "sound/music-box-big-daddy.wav");
}

EndOfBatch::EndOfBatch(EndOfBatchCalls calls, View& view, int countdownSeconds)
    : calls_(std::move(calls)), view_(view), countdownSeconds_(countdownSeconds) {}

void EndOfBatch::ShutdownComputer() {
  if (view_.CountdownOpen()) return;
  // The callback holds this object's address, so the object must outlive an open countdown.
  view_.OpenCountdown(countdownSeconds_, [this] { PowerOff(); });
}

void EndOfBatch::PowerOff() {
  if (!calls_.requestPowerOff) return;
  // The user was promised a power-off: one that does not come must not pass in silence.
  if (const std::optional<std::string> refusal = calls_.requestPowerOff()) {
    view_.ShowPowerOffError(PowerOffFailedText(*refusal));
  }
}

void EndOfBatch::PlaySound(const std::filesystem::path& waveFile) {
  if (calls_.playSound) calls_.playSound(waveFile);
}

}  // namespace tb::window
