// What the tests do to processes, on POSIX systems.

#include <dirent.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "platform/processes.h"
#include "tests/support/processes.h"

namespace tb::test {

using platform::Interrupt;

void SleepMilliseconds(std::uint32_t milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
  }
}

bool InterruptProcess(const platform::ChildProcess& child, Interrupt kind) {
  if (child.ended || child.id == 0 || child.id > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(child.id), kind == Interrupt::Stop ? SIGINT : SIGTERM) == 0;
}

namespace {

// Whether the process has a SIGKILL waiting, by its pending signals in /proc: its own and its
// group's, as hexadecimal masks with signal n at bit n - 1.
bool KillPending(const char* id) {
  std::ifstream status(std::filesystem::path("/proc") / id / "status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("SigPnd:") && !line.starts_with("ShdPnd:")) continue;
    const unsigned long long pending = std::strtoull(line.c_str() + 7, nullptr, 16);
    if (pending >> (SIGKILL - 1) & 1) return true;
  }
  return false;
}

}  // namespace

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> processes;
  DIR* proc = ::opendir("/proc");
  if (!proc) return processes;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(entry->d_name, &end, 10);
    if (*end != '\0' || id == 0 || id > INT_MAX) continue;
    ProcessEntry process;
    process.id = static_cast<std::uint32_t>(id);
    std::error_code unreadable;
    process.programFile = std::filesystem::read_symlink(
        std::filesystem::path("/proc") / entry->d_name / "exe", unreadable);
    if (unreadable) process.programFile.clear();
    process.killed = KillPending(entry->d_name);
    processes.push_back(std::move(process));
  }
  ::closedir(proc);
  return processes;
}

}  // namespace tb::test
