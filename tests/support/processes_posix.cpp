// What the tests do to processes, on POSIX systems.

#include <dirent.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/console.h"
#include "platform/processes.h"
#include "tests/support/processes.h"

namespace tb::test {

using platform::Interrupt;

void SleepMilliseconds(std::uint32_t milliseconds) {
  // nanosleep wants the nanoseconds below one second: 1500 ms become 1 s and 500000000 ns.
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal ends the sleep early and leaves the remaining time in wait, so each new try sleeps
  // only the rest.
  while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
  }
}

bool InterruptProcess(const platform::ChildProcess& child, Interrupt kind) {
  // kill takes 0 and negative numbers for process groups, so an id that is 0 or too large for a
  // positive pid_t must not reach it.
  if (child.ended || child.id == 0 || child.id > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(child.id), kind == Interrupt::Stop ? SIGINT : SIGTERM) == 0;
}

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> processes;
  DIR* proc = ::opendir("/proc");
  if (!proc) return processes;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(entry->d_name, &end, 10);
    // Processes are the entries named by a number alone; "self" or "meminfo" stops strtoul before
    // the end of the name.
    if (*end != '\0' || id == 0 || id > INT_MAX) continue;
    ProcessEntry process;
    process.id = static_cast<std::uint32_t>(id);
    // With an error code, a process that ends during the listing does not throw.
    std::error_code unreadable;
    process.programFile = std::filesystem::read_symlink(
        std::filesystem::path("/proc") / entry->d_name / "exe", unreadable);
    if (unreadable) process.programFile.clear();
    processes.push_back(std::move(process));
  }
  ::closedir(proc);
  return processes;
}

}  // namespace tb::test
