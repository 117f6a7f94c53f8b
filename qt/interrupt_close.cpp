#include <QApplication>

#include "platform/console.h"
#include "qt/when_signalled.h"

namespace tb::qt {

std::unique_ptr<QObject> CloseAllWindowsOnInterrupt() {
  platform::CatchInterrupts(platform::Interrupt::Close);
  return WhenSignalled(platform::InterruptWaitHandle(), [] {
    if (platform::TakeInterrupt() != platform::Interrupt::None) QApplication::closeAllWindows();
  });
}

}  // namespace tb::qt
