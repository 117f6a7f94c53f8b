#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "platform/waiting.h"
#include "window/main_window.h"

namespace tb::qt {

// Calls back whenever the handle is signalled, as long as the returned object lives.
std::unique_ptr<QObject> WhenSignalled(platform::WaitHandle handle, std::function<void()> callback);

// From now on a request to end the program from outside (a termination signal, a logout or a
// shutdown, Ctrl+C in the terminal it was started from) is the main window's termination request,
// and closes every window, as the user's close command does: a running batch stops its encoder
// and deletes the partial output, nothing is left running, and no end-of-batch action follows
// (an open power-off countdown closes, which cancels it). As long as the returned object lives.
std::unique_ptr<QObject> EndOnInterrupt(window::MainWindow& logic);

}  // namespace tb::qt
