// The platform layer on POSIX systems: time and processes.

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "util/platform.h"

extern char** environ;

namespace tb::platform {

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

void SleepMilliseconds(std::uint32_t milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
  }
}

std::optional<ChildProcess> StartProcess(const ProcessLaunch& launch) {
  // The log lives in a shared temporary folder: create it ourselves, exclusively, owner-only and
  // without following a link, so nobody can plant a link or read what the encoder writes.
  const int log =
      ::open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (log < 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, log, 1);
  posix_spawn_file_actions_adddup2(&actions, log, 2);
  posix_spawn_file_actions_addchdir_np(&actions, launch.workingFolder.c_str());

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    sigaddset(&defaults, signal);
  }
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           static_cast<short>((launch.ownGroup ? POSIX_SPAWN_SETPGROUP : 0) |
                                              POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

  std::vector<std::string> words;
  words.reserve(launch.arguments.size() + 1);
  words.push_back(launch.program.string());
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int error =
      posix_spawn(&pid, launch.program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(log);
  if (error != 0) return std::nullopt;
  // Lowered at once, before it has done more than start: it runs only when the processor would
  // otherwise idle (where the system has such a class), else at the lowest priority.
  if (launch.lowPriority) {
    const sched_param none{};
    if (::sched_setscheduler(pid, SCHED_IDLE, &none) != 0) {
      ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);
    }
  }
  ChildProcess child;
  child.id = static_cast<std::uint32_t>(pid);
  // A descriptor that becomes readable when the child ends (Linux 5.3 and later); the child is
  // not reaped yet, so its id cannot name another process.
  const long descriptor = ::syscall(SYS_pidfd_open, pid, 0);
  if (descriptor >= 0) child.handle = descriptor;
  return child;
}

bool IsProcessRunning(ChildProcess& child) {
  if (child.ended) return false;
  int status = 0;
  const pid_t result = ::waitpid(static_cast<pid_t>(child.id), &status, WNOHANG);
  if (result == 0) return true;
  if (result < 0 && errno == EINTR) return true;
  child.ended = true;
  if (result > 0) {
    child.endedAbnormally = !WIFEXITED(status);
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return false;
}

void StopProcess(ChildProcess& child) {
  // Only while it is not reaped: until then its id, and that of the group it leads, cannot have
  // passed to another process.
  if (!IsProcessRunning(child) || child.id == 0 || child.id > INT_MAX) return;
  const pid_t id = static_cast<pid_t>(child.id);
  if (::kill(-id, SIGKILL) == 0 || ::kill(id, SIGKILL) == 0 || errno == ESRCH) return;
  throw std::system_error(errno, std::generic_category(),
                          "Cannot stop process " + std::to_string(child.id));
}

void ReleaseProcess(ChildProcess& child) {
  // Reap it if it has ended; one that still runs goes on by itself.
  IsProcessRunning(child);
  if (child.handle != kNoWaitHandle) ::close(static_cast<int>(child.handle));
  child.handle = kNoWaitHandle;
}

bool InterruptProcess(const ChildProcess& child, Interrupt kind) {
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
    if (*end != '\0' || id == 0 || id > INT_MAX) continue;
    ProcessEntry process;
    process.id = static_cast<std::uint32_t>(id);
    std::error_code unreadable;
    process.programFile =
        std::filesystem::read_symlink(path("/proc") / entry->d_name / "exe", unreadable);
    if (unreadable) process.programFile.clear();
    processes.push_back(std::move(process));
  }
  ::closedir(proc);
  return processes;
}

}  // namespace tb::platform
