// Waiting for a handle where the handles are the system's wait handles: an event notifier watches
// each.

#include <QWinEventNotifier>

#include "qt/when_signalled.h"

namespace tb::qt {

std::unique_ptr<QObject> WhenSignalled(platform::WaitHandle handle,
                                       std::function<void()> callback) {
  if (handle == platform::kNoWaitHandle || handle == 0) return nullptr;
  auto notifier = std::make_unique<QWinEventNotifier>(reinterpret_cast<Qt::HANDLE>(handle));
  QObject::connect(notifier.get(), &QWinEventNotifier::activated, notifier.get(),
                   std::move(callback));
  return notifier;
}

}  // namespace tb::qt
