#pragma once
// Starting, watching and stopping child processes, with no command interpreter in between.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/waiting.h"

namespace tb::platform {

using std::filesystem::path;

struct ProcessLaunch {
  path program;
  std::vector<std::string> arguments;  // not counting the program itself
  path workingFolder;
  // Created anew, owner-only, without following a link; receives standard output and error.
  // Standard input is the null device.
  path outputFile;
  // A group of its own (a process group, a job), which a stop of the child ends as a whole; or
  // the group of the process that starts it, as a helper process of that one.
  bool ownGroup = true;
  // Work that may wait: it gets the processor only when nothing else wants it.
  bool lowPriority = false;
};

// A started child process, watched until it is released.
struct ChildProcess {
  std::uint32_t id = 0;
  // Signalled when the process ends (a process descriptor, a process handle); kNoWaitHandle where
  // the system gives none, and then the waiter looks again after a while.
  WaitHandle handle = kNoWaitHandle;
  // The system's handle on the group of processes the child and what it starts belong to, where
  // the system keeps one apart from the child itself (a job on Windows).
  std::intptr_t group = 0;
  bool ended = false;
  // Once ended: the exit code, and whether it was ended from outside (a signal, a crash).
  int exitCode = -1;
  bool endedAbnormally = false;
};

// Starts the program directly, with no command interpreter, hidden and, unless asked otherwise, in
// a group of its own (a console interrupt meant for us does not reach it). Empty when it cannot be
// started.
std::optional<ChildProcess> StartProcess(const ProcessLaunch& launch);
bool IsProcessRunning(ChildProcess& child);
// Ends the child at once, with every process it started that is still in its group; nothing
// else. A stop that the system refuses raises std::system_error with the system's message.
void StopProcess(ChildProcess& child);
// Gives back what the system holds for the child; it may go on running. A child in a group of its
// own ends when this process ends, however it ends (a parent-death signal, a job that closes).
void ReleaseProcess(ChildProcess& child);

}  // namespace tb::platform
