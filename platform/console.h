#pragma once
// The console the program runs in, and the interrupts that reach it (Ctrl+C, a console closed, a
// logout, a termination signal).

#include "platform/waiting.h"

namespace tb::platform {

enum class Interrupt { None, Stop, Close };

// Lets the console show the UTF-8 text and the control sequences that the program writes, where
// it must be told (Windows); elsewhere nothing to do.
void PrepareConsole();
// True when standard error is a terminal that understands those control sequences.
bool StandardErrorIsTerminal();

// From now on the console's interrupt (Ctrl+C) asks for the given interrupt (Stop for the
// command-line program, Close for a window), and a termination request (the console closed, a
// logout or shutdown, and on POSIX systems every signal that would otherwise end the program
// quietly) for Close.
void CatchInterrupts(Interrupt consoleInterrupt = Interrupt::Stop);
// The interrupt that came since the last call, if any; Close outranks Stop.
Interrupt TakeInterrupt();
// Signalled while an interrupt waits to be taken.
WaitHandle InterruptWaitHandle();

}  // namespace tb::platform
