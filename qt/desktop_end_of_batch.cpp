#include "qt/desktop_end_of_batch.h"

#include <QEventLoop>

#include "qt/application.h"
#include "qt/desktop.h"
#include "window/power_off_texts.h"

namespace tb::qt {

DesktopEndOfBatch::DesktopEndOfBatch(SystemCalls calls, Desktop& desktop, int countdownSeconds)
    : calls_(std::move(calls)), desktop_(desktop), countdownSeconds_(countdownSeconds) {}

DesktopEndOfBatch::~DesktopEndOfBatch() {
  delete countdown_.data();
}

void DesktopEndOfBatch::ShutdownComputer() {
  if (countdown_) return;
  countdown_ = new PowerOffCountdown(countdownSeconds_);
  // Once it has run out or been cancelled, it is no longer open, even before it is deleted.
  QObject::connect(countdown_, &PowerOffCountdown::elapsed, [this] {
    countdown_.clear();
    PowerOff();
  });
  QObject::connect(countdown_, &PowerOffCountdown::cancelled, [this] { countdown_.clear(); });
  countdown_->show();
  countdown_->raise();
}

void DesktopEndOfBatch::PowerOff() {
  if (!calls_.requestPowerOff) return;
  // The user was promised a power-off: one that does not come must not pass in silence.
  if (const std::optional<std::string> refusal = calls_.requestPowerOff()) {
    desktop_.ShowError(ApplicationTitle(),
                       QString::fromStdString(window::PowerOffFailedText(*refusal)));
  }
}

void DesktopEndOfBatch::PlaySound(const std::filesystem::path& waveFile) {
  if (calls_.playSound) calls_.playSound(waveFile);
}

void DesktopEndOfBatch::WaitForCountdown() {
  if (!countdown_) return;
  QEventLoop loop;
  QObject::connect(countdown_, &PowerOffCountdown::elapsed, &loop, &QEventLoop::quit);
  QObject::connect(countdown_, &PowerOffCountdown::cancelled, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace tb::qt
