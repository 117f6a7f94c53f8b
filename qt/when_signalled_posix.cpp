// Waiting for a handle where the handles are descriptors: a socket notifier watches each.

#include <QSocketNotifier>

#include "platform/waiting.h"
#include "qt/when_signalled.h"

namespace tb::qt {

std::unique_ptr<QObject> WhenSignalled(platform::WaitHandle handle,
                                       std::function<void()> callback) {
  if (handle == platform::kNoWaitHandle) return nullptr;
  auto notifier =
      std::make_unique<QSocketNotifier>(static_cast<qintptr>(handle), QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                   std::move(callback));
  return notifier;
}

}  // namespace tb::qt
