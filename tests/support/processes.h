#pragma once
// What the tests and benchmarks do to processes besides what the program itself does: wait a
// while between looks or until something has come, interrupt a child as a user or the system
// would, and list every process.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/console.h"
#include "platform/processes.h"

namespace tb::test {

void SleepMilliseconds(std::uint32_t milliseconds);

// Waits until the condition holds, two minutes at most: on a busy machine, and under Wine, a
// process may take many seconds to start or end. Only a condition that never comes fails.
template <class Condition>
bool Eventually(Condition condition) {
  for (int tries = 0; tries < 12000; ++tries) {
    if (condition()) return true;
    SleepMilliseconds(10);
  }
  return condition();
}

// Sends a child of ours the console's interrupt (Stop) or a termination request (Close), as a
// user or the system would; used to drive the command-line program. False when the system has no
// way to send that to one process (Windows cannot send a console close, nor any console event to
// a child without a console).
bool InterruptProcess(const platform::ChildProcess& child, platform::Interrupt kind);

// Every running process with its program file (empty when it cannot be read), for the tests
// that look for processes left behind.
struct ProcessEntry {
  std::uint32_t id = 0;
  std::filesystem::path programFile;
};
std::vector<ProcessEntry> ListProcesses();

}  // namespace tb::test
