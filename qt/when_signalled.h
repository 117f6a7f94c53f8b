#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "platform/waiting.h"

namespace tb::qt {

// Calls back whenever the handle is signalled, as long as the returned object lives.
std::unique_ptr<QObject> WhenSignalled(platform::WaitHandle handle, std::function<void()> callback);

// From now on a request to end the program from outside (a termination signal, a logout or a
// shutdown, Ctrl+C in the terminal it was started from) closes every window, as the user's close
// command does: a running batch stops its encoder and deletes the partial output, and nothing is
// left running. As long as the returned object lives.
std::unique_ptr<QObject> CloseAllWindowsOnInterrupt();

}  // namespace tb::qt
