// Child processes on POSIX systems.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "platform/processes.h"

extern char** environ;

namespace tb::platform {

namespace {

// Only calls that are safe between fork and exec: the program may run other threads.
[[noreturn]] void BecomeChild(const ProcessLaunch& launch, pid_t parent, int log, int report,
                              char* const* argv) {
  const auto fail = [report] {
    const int error = errno;
    while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
  };
  if (launch.ownGroup && ::setpgid(0, 0) != 0) fail();
  // It ends with the program, also when the program is killed or crashes; and if the program
  // has ended already, it does not start at all.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail();
  if (::getppid() != parent) ::_exit(127);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    ::sigaction(signal, &standard, nullptr);
  }
  sigset_t noSignals;
  sigemptyset(&noSignals);
  ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
  const int input = ::open("/dev/null", O_RDONLY);
  if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(log, 1) < 0 || ::dup2(log, 2) < 0) fail();
  if (!launch.workingFolder.empty() && ::chdir(launch.workingFolder.c_str()) != 0) fail();
  // It runs only when the processor would otherwise idle (where the system has such a class),
  // else at the lowest priority.
  if (launch.lowPriority) {
    const sched_param none{};
    if (::sched_setscheduler(0, SCHED_IDLE, &none) != 0) ::setpriority(PRIO_PROCESS, 0, 19);
  }
  ::execve(launch.program.c_str(), argv, environ);
  fail();
  ::_exit(127);
}

}  // namespace

std::optional<ChildProcess> StartProcess(const ProcessLaunch& launch) {
  // The log lives in a shared temporary folder: create it ourselves, exclusively, owner-only and
  // without following a link, so nobody can plant a link or read what the encoder writes.
  const int log =
      ::open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (log < 0) return std::nullopt;
  // The child tells through this pipe why it could not start; it closes unread on a good exec.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(log);
    return std::nullopt;
  }

  std::vector<std::string> words;
  words.reserve(launch.arguments.size() + 1);
  words.push_back(launch.program.string());
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) BecomeChild(launch, parent, log, report[1], argv.data());
  ::close(report[1]);
  ::close(log);
  if (pid < 0) {
    ::close(report[0]);
    return std::nullopt;
  }
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got > 0) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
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

}  // namespace tb::platform
