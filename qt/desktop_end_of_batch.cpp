/*
 * Links the end-of-batch rules to a countdown window. The rules call back into this object to open
 * it, and both of its ending signals clear countdown_, which CountdownOpen() reads.
 * WaitForCountdown() blocks in a nested event loop until either signal arrives.
 */
#include "qt/desktop_end_of_batch.h"

#include <QEventLoop>
#include <utility>

#include "qt/application.h"
#include "qt/desktop.h"

namespace tb::qt {

DesktopEndOfBatch::DesktopEndOfBatch(SystemCalls calls, Desktop& desktop, int countdownSeconds)
    : desktop_(desktop), rules_(std::move(calls), *this, countdownSeconds) {}

DesktopEndOfBatch::~DesktopEndOfBatch() {
  delete countdown_.data();
}

void DesktopEndOfBatch::OpenCountdown(int seconds, std::function<void()> elapsed) {
  countdown_ = new PowerOffCountdown(seconds);
  // Once it has run out or been cancelled, it is no longer open, even before it is deleted.
  QObject::connect(countdown_, &PowerOffCountdown::elapsed, [this, elapsed = std::move(elapsed)] {
    // Cleared before the callback, so CountdownOpen() already answers false while it runs.
    countdown_.clear();
    elapsed();
  });
  QObject::connect(countdown_, &PowerOffCountdown::cancelled, [this] { countdown_.clear(); });
  countdown_->show();
  countdown_->raise();
}

void DesktopEndOfBatch::ShowPowerOffError(const std::string& text) {
  desktop_.ShowError(ApplicationTitle(), QString::fromStdString(text));
}

void DesktopEndOfBatch::WaitForCountdown() {
  // With no countdown open, neither signal would come and the loop would never quit.
  if (!countdown_) return;
  QEventLoop loop;
  QObject::connect(countdown_, &PowerOffCountdown::elapsed, &loop, &QEventLoop::quit);
  QObject::connect(countdown_, &PowerOffCountdown::cancelled, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace tb::qt
