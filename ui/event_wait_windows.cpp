// The event wait where the handles are the system's wait handles: an event notifier watches each.

#include <QCoreApplication>
#include <QTimer>
#include <QWinEventNotifier>
#include <memory>

#include "ui/event_wait.h"

namespace tb::ui {

// Handlers can run inside both processEvents calls. Any event ends the wait, so the caller has to
// check its handles itself.
void WaitForEventsOrHandles(const std::vector<platform::WaitHandle>& handles,
                            std::uint32_t milliseconds) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  std::vector<std::unique_ptr<QWinEventNotifier>> notifiers;
  for (platform::WaitHandle handle : handles) {
    if (handle == platform::kNoWaitHandle || handle == 0) continue;
    auto notifier = std::make_unique<QWinEventNotifier>(reinterpret_cast<Qt::HANDLE>(handle));
    // One activation ends the wait; a handle that stays signalled could otherwise fire again.
    QObject::connect(notifier.get(), &QWinEventNotifier::activated, notifier.get(),
                     [raw = notifier.get()] { raw->setEnabled(false); });
    notifiers.push_back(std::move(notifier));
  }
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::CoarseTimer);
  // The timer takes an int, so longer waits are cut to INT32_MAX milliseconds, about 24.8 days.
  timer.start(static_cast<int>(std::min<std::uint32_t>(milliseconds, INT32_MAX)));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The caller owns the result, and destroying it ends the watch. Unlike the wait above, the
// notifier stays enabled after it fires.
std::unique_ptr<QObject> WhenSignalled(platform::WaitHandle handle,
                                       std::function<void()> callback) {
  if (handle == platform::kNoWaitHandle) return nullptr;
  auto notifier = std::make_unique<QWinEventNotifier>(reinterpret_cast<Qt::HANDLE>(handle));
  QObject::connect(notifier.get(), &QWinEventNotifier::activated, notifier.get(),
                   std::move(callback));
  return notifier;
}

}  // namespace tb::ui
