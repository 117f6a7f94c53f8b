// The platform layer on Windows: the console and its interrupts.

#include <atomic>

#include "platform/console.h"
#include "platform/windows_internal.h"

namespace tb::platform {
namespace {

// The grace a console close leaves us to stop the encoder before the system ends the program.
constexpr DWORD kCloseGraceMs = 4000;

std::atomic<int> pendingInterrupt{static_cast<int>(Interrupt::None)};
std::atomic<int> consoleInterrupt{static_cast<int>(Interrupt::Stop)};
// Set while an interrupt waits to be taken, so that a wait wakes up for it.
HANDLE interruptEvent = nullptr;

void NoteInterrupt(Interrupt wanted) {
  int current = pendingInterrupt.load();
  // Close outranks Stop; never downgrade.
  while (current != static_cast<int>(Interrupt::Close) &&
         !pendingInterrupt.compare_exchange_weak(current, static_cast<int>(wanted))) {
  }
  if (interruptEvent) SetEvent(interruptEvent);
}

BOOL WINAPI NoteConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      NoteInterrupt(static_cast<Interrupt>(consoleInterrupt.load()));
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      NoteInterrupt(Interrupt::Close);
      // The system ends the program as soon as this returns: give the run the time to stop the
      // encoder and return from main, which ends the program first.
      Sleep(kCloseGraceMs);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void PrepareConsole() {
  DWORD mode = 0;
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  const bool errorIsConsole = GetConsoleMode(error, &mode) != 0;
  if (errorIsConsole) SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  if (errorIsConsole || GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
    SetConsoleOutputCP(CP_UTF8);
  }
}

bool StandardErrorIsTerminal() {
  // A console that takes control sequences (Windows 10 and later, once asked to).
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0 &&
         (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void CatchInterrupts(Interrupt console) {
  consoleInterrupt = static_cast<int>(console);
  if (!interruptEvent) interruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
}

Interrupt TakeInterrupt() {
  if (interruptEvent) ResetEvent(interruptEvent);
  return static_cast<Interrupt>(pendingInterrupt.exchange(static_cast<int>(Interrupt::None)));
}

WaitHandle InterruptWaitHandle() {
  return interruptEvent ? reinterpret_cast<WaitHandle>(interruptEvent) : kNoWaitHandle;
}

}  // namespace tb::platform
