// The platform layer on POSIX systems: the console and the signals that interrupt the program.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/console.h"

namespace tb::platform {
namespace {

std::atomic<int> pendingInterrupt{static_cast<int>(Interrupt::None)};
std::atomic<int> consoleInterrupt{static_cast<int>(Interrupt::Stop)};
// A pipe that a signal writes a byte into, so that a wait on its reading end wakes up.
int wakeRead = -1;
int wakeWrite = -1;

void NoteInterrupt(int signal) {
  const int savedErrno = errno;
  const int wanted =
      signal == SIGINT ? consoleInterrupt.load() : static_cast<int>(Interrupt::Close);
  int current = pendingInterrupt.load();
  // Close outranks Stop; never downgrade.
  while (current != static_cast<int>(Interrupt::Close) &&
         !pendingInterrupt.compare_exchange_weak(current, wanted)) {
  }
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void PrepareConsole() {}

bool StandardErrorIsTerminal() {
  return ::isatty(2) == 1;
}

void CatchInterrupts(Interrupt console) {
  consoleInterrupt = static_cast<int>(console);
  if (wakeRead < 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = ends[0];
      wakeWrite = ends[1];
    }
  }
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  // Each of these would end the program at once and leave its encoder running on its own.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    ::sigaction(signal, &action, nullptr);
  }
  // A reader that has gone away (a closed pipe on standard output) fails the writes instead.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

Interrupt TakeInterrupt() {
  if (wakeRead >= 0) {
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) {
    }
  }
  return static_cast<Interrupt>(pendingInterrupt.exchange(static_cast<int>(Interrupt::None)));
}

WaitHandle InterruptWaitHandle() {
  return wakeRead >= 0 ? wakeRead : kNoWaitHandle;
}

}  // namespace tb::platform
