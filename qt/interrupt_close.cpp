/*
 * When an interrupt is signalled, tells the window's rules first and then closes all windows;
 * logic must outlive the returned object.
 */
#include <QApplication>

#include "platform/console.h"
#include "qt/when_signalled.h"

namespace tb::qt {

std::unique_ptr<QObject> EndOnInterrupt(window::MainWindow& logic) {
  platform::CatchInterrupts(platform::Interrupt::Close);
  return WhenSignalled(platform::InterruptWaitHandle(), [&logic] {
    if (platform::TakeInterrupt() == platform::Interrupt::None) return;
    logic.TerminationRequested();
    QApplication::closeAllWindows();
  });
}

}  // namespace tb::qt
