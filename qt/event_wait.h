#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "platform/waiting.h"

namespace tb::qt {

// Runs the pending events, then sleeps in the event loop until another event comes, one of the
// handles is signalled, or the time has passed; the events that came are run before it returns.
void WaitForEventsOrHandles(const std::vector<platform::WaitHandle>& handles,
                            std::uint32_t milliseconds);

// Calls back whenever the handle is signalled, as long as the returned object lives.
std::unique_ptr<QObject> WhenSignalled(platform::WaitHandle handle, std::function<void()> callback);

// From now on a request to end the program from outside (a termination signal, a logout or a
// shutdown, Ctrl+C in the terminal it was started from) closes every window, as the user's close
// command does: a running batch stops its encoder and deletes the partial output, and nothing is
// left running. As long as the returned object lives.
std::unique_ptr<QObject> CloseAllWindowsOnInterrupt();

}  // namespace tb::qt
