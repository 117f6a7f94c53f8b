#include "qt/event_wait.h"
#include "platform/waiting.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace tb::qt {

void WaitForEventsOrHandles(const std::vector<platform::WaitHandle>& handles,
                            std::uint32_t milliseconds) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Each notifier only wakes the loop: the waiter looks at what it waits for itself.
  std::vector<std::unique_ptr<QObject>> notifiers;
  for (platform::WaitHandle handle : handles) {
    if (auto notifier = WhenSignalled(handle, [] {})) notifiers.push_back(std::move(notifier));
  }
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::CoarseTimer);
  timer.start(static_cast<int>(std::min<std::uint32_t>(milliseconds, INT32_MAX)));
  // Returns once something has come and been run: the timer, a notifier or any window event.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace tb::qt
