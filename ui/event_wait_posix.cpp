// The event wait where the handles are descriptors: a socket notifier watches each.

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "ui/event_wait.h"

namespace tb::ui {

void WaitForEventsOrHandles(const std::vector<platform::WaitHandle>& handles,
                            std::uint32_t milliseconds) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
  for (platform::WaitHandle handle : handles) {
    if (handle == platform::kNoWaitHandle) continue;
    auto notifier =
        std::make_unique<QSocketNotifier>(static_cast<qintptr>(handle), QSocketNotifier::Read);
    // Once is enough: the waiter reads or drains the descriptor itself.
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [raw = notifier.get()] { raw->setEnabled(false); });
    notifiers.push_back(std::move(notifier));
  }
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::CoarseTimer);
  timer.start(static_cast<int>(std::min<std::uint32_t>(milliseconds, INT32_MAX)));
  // Returns once something has come and been run: the timer, a notifier or any window event.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::unique_ptr<QObject> WhenSignalled(platform::WaitHandle handle,
                                       std::function<void()> callback) {
  if (handle == platform::kNoWaitHandle) return nullptr;
  auto notifier =
      std::make_unique<QSocketNotifier>(static_cast<qintptr>(handle), QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                   std::move(callback));
  return notifier;
}

}  // namespace tb::ui
