// The platform layer on POSIX systems: the console and its interrupts.

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "util/platform.h"

namespace tb::platform {
namespace {

// Signals are turned into a request that the program polls: the handler leaves the strongest one
// since the last TakeInterrupt in this atomic, and CatchInterrupts must have installed it first.
std::atomic<int> pendingInterrupt{static_cast<int>(Interrupt::None)};

void NoteInterrupt(int signal) {
  const Interrupt wanted = signal == SIGINT ? Interrupt::Stop : Interrupt::Close;
  int current = pendingInterrupt.load();
  // Close outranks Stop; never downgrade.
  while (current != static_cast<int>(Interrupt::Close) &&
         !pendingInterrupt.compare_exchange_weak(current, static_cast<int>(wanted))) {
  }
}

}  // namespace

void PrepareConsole() {}

bool StandardErrorIsTerminal() {
  return ::isatty(2) == 1;
}

void CatchInterrupts() {
  // Zeroed flags leave out SA_RESTART, so a caught signal can make a blocking read fail with
  // EINTR.
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

Interrupt TakeInterrupt() {
  // Reading and clearing in one step loses no signal that lands in between.
  return static_cast<Interrupt>(pendingInterrupt.exchange(static_cast<int>(Interrupt::None)));
}

}  // namespace tb::platform
