// The platform layer on Linux and other POSIX systems.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "settings/registry_file.h"
#include "util/platform.h"

// The parent's environment, handed unchanged to the child in StartProcess.
extern char** environ;

namespace tb::platform {
namespace {

// An empty path stays empty: adding a slash would turn "no folder" into the root folder.
path WithTrailingDelimiter(path folder) {
  if (!folder.empty() && !folder.native().ends_with('/')) folder += "/";
  return folder;
}

// An unset variable and an empty one look the same to the callers.
std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

path HomeFolder() {
  return EnvironmentValue("HOME");
}

// $XDG_CONFIG_HOME, else ~/.config; empty when neither names an absolute folder.
path UserConfigFolder() {
  const path config = EnvironmentValue("XDG_CONFIG_HOME");
  // A relative value is ignored, as it would depend on the current folder.
  if (config.is_absolute()) return config;
  return HomeFolder().is_absolute() ? HomeFolder() / ".config" : path();
}

// XDG_VIDEOS_DIR from the user's user-dirs.dirs, with $HOME expanded; empty when not set there.
path XdgVideosFolder() {
  path config = EnvironmentValue("XDG_CONFIG_HOME");
  if (config.empty()) config = HomeFolder() / ".config";
  std::ifstream file(config / "user-dirs.dirs");
  const std::string key = "XDG_VIDEOS_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    // Only a line that starts with the key and ends with the closing quote counts, so comment
    // lines are passed over; the first match decides.
    if (!line.starts_with(key) || !line.ends_with('"')) continue;
    // Cuts out the text between the quotes: XDG_VIDEOS_DIR="$HOME/Films" gives $HOME/Films.
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // 5 is the length of "$HOME"; with HOME=/home/u the example becomes /home/u/Films.
    if (value.starts_with("$HOME")) value = HomeFolder().native() + value.substr(5);
    // A folder set to the home folder itself means "disabled".
    if (path(value).lexically_normal() == path(HomeFolder().native() + "/").lexically_normal()) {
      return {};
    }
    return value;
  }
  return {};
}

// The code is an errno value, which the generic category turns into its message. Callers save or
// pass errno before another call can change it.
std::system_error SystemError(int code, const std::string& what) {
  return std::system_error(code, std::generic_category(), what);
}

// The one slot between the signal handler, which fills it, and TakeInterrupt, which empties it. A
// later signal can only raise its rank, so signals are not counted.
std::atomic<int> pendingInterrupt{static_cast<int>(Interrupt::None)};

// Runs as a signal handler, so it does no more than update the atomic: no allocation, locks or
// output.
void NoteInterrupt(int signal) {
  // SIGINT asks for Stop; SIGTERM and SIGHUP ask for Close.
  const Interrupt wanted = signal == SIGINT ? Interrupt::Stop : Interrupt::Close;
  int current = pendingInterrupt.load();
  // Close outranks Stop; never downgrade.
  while (current != static_cast<int>(Interrupt::Close) &&
         !pendingInterrupt.compare_exchange_weak(current, static_cast<int>(wanted))) {
  }
}

}  // namespace

// The monotonic clock does not jump when the wall clock is set. The 32-bit result wraps after
// about 49.7 days, so intervals should be taken by unsigned subtraction: from 4294967290 to 10 is
// 16 ms.
std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

void SleepMilliseconds(std::uint32_t milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  // After a signal, nanosleep has written the remaining time into wait, so the loop sleeps only
  // the rest and not the whole time again.
  while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
  }
}

path ProgramFile() {
  // The error code form does not throw; an unreadable link gives an empty path.
  std::error_code error;
  path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? path() : self;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::string EncoderFileName() {
  return "ffmpeg";
}

path TempFolder() {
  path folder = EnvironmentValue("TMPDIR");
  // A relative TMPDIR is refused, since the folder would move with the working folder.
  if (folder.empty() || !folder.is_absolute()) folder = "/tmp";
  return WithTrailingDelimiter(folder);
}

path VideosFolder() {
  path folder = XdgVideosFolder();
  if (folder.empty() && !HomeFolder().empty()) folder = HomeFolder() / "Videos";
  return WithTrailingDelimiter(folder);
}

bool FileExists(const path& file) {
  struct stat info {};
  // stat follows links, so a link to a file counts and a dangling one does not. Anything but a
  // folder is taken as a file, devices and pipes included.
  return ::stat(file.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const path& folder) {
  struct stat info {};
  return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolders(const path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // The outcome is judged by the folder being there, so one that already existed counts as success
  // too.
  return DirectoryExists(folder);
}

// -1 means there is no entry to measure, and a folder reports 0.
std::int64_t FileSizeOf(const path& file) {
  struct stat info {};
  // A dangling link still is an entry: it reports its own size.
  if (::stat(file.c_str(), &info) != 0 && ::lstat(file.c_str(), &info) != 0) return -1;
  return S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
}

void DeleteFileForced(const path& file) {
  // Unlinking needs no attribute change here, and removes a link itself, never its target.
  ::unlink(file.c_str());
}

// Returns the bytes from offset to the end as measured at the call. A missing file, or an offset
// at or past the end, gives an empty string; a link, a folder or another failure to open throws.
std::string ReadFileBytes(const path& file, std::uint64_t offset) {
  // O_NONBLOCK keeps a FIFO planted at the path from blocking the read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    throw SystemError(errno, "Cannot open file \"" + file.string() + "\"");
  }
  std::string bytes;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    // The error is kept in a variable so that the descriptor is closed before the throw and close
    // cannot overwrite errno.
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  } else if (static_cast<std::uint64_t>(info.st_size) > offset) {
    // Take the size once: what is written after this moment is left for the next read.
    bytes.resize(static_cast<std::size_t>(static_cast<std::uint64_t>(info.st_size) - offset));
    std::size_t done = 0;
    // pread may return less than asked for, so it goes on from where it stopped. It leaves the
    // file position alone.
    while (done < bytes.size()) {
      const ssize_t got =
          ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      // A file that shrank meanwhile ends early with 0; the resize below then cuts off the unread
      // tail.
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (error != 0) throw SystemError(error, "Cannot open file \"" + file.string() + "\"");
  return bytes;
}

std::string EncoderTextToUtf8(std::string bytes) {
  return bytes;
}

// Starts the program with its output and errors going to a new log file and its input empty. An
// existing file at the log path makes the start fail, so each launch needs a fresh name.
std::optional<ChildProcess> StartProcess(const ProcessLaunch& launch) {
  // The log lives in a shared temporary folder: create it ourselves, exclusively, owner-only and
  // without following a link, so nobody can plant a link or read what the encoder writes.
  const int log =
      ::open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (log < 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Reading from /dev/null keeps the child from taking the terminal's input or waiting for it.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The log descriptor closes on exec, but its copies made by dup2 do not, so the child keeps just
  // 1 and 2.
  posix_spawn_file_actions_adddup2(&actions, log, 1);
  posix_spawn_file_actions_adddup2(&actions, log, 2);
  posix_spawn_file_actions_addchdir_np(&actions, launch.workingFolder.c_str());

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec; resetting these makes sure the child can still be
  // stopped by InterruptProcess, whatever the parent has set.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Group 0 gives the child a process group of its own, so Ctrl+C in the terminal reaches this
  // program only, which then decides about the child.
  posix_spawnattr_setpgroup(&attributes, 0);
  // The mask, defaults and group set above take effect only with these flags.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // argv points into these strings, so they must outlive the spawn and must not move; the pointers
  // are taken only after the last word is in.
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
  ChildProcess child;
  child.id = static_cast<std::uint32_t>(pid);
  return child;
}

// Asks without blocking and reaps the child once it has ended. After that the id may belong to
// another process, so the ended flag stops further waits and signals.
bool IsProcessRunning(ChildProcess& child) {
  if (child.ended) return false;
  int status = 0;
  const pid_t result = ::waitpid(static_cast<pid_t>(child.id), &status, WNOHANG);
  if (result == 0) return true;
  // An interrupted check proves nothing, so the child counts as running until the next call.
  if (result < 0 && errno == EINTR) return true;
  child.ended = true;
  if (result > 0) {
    // Follows the shell's convention: a normal exit with 3 gives 3, a child killed by SIGKILL (9)
    // gives 137. If waitpid failed, exitCode keeps its earlier value.
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return false;
}

void ReleaseProcess(ChildProcess& child) {
  // Reap it if it has ended; one that still runs goes on by itself.
  IsProcessRunning(child);
}

bool InterruptProcess(const ChildProcess& child, Interrupt kind) {
  // An id of 0 would signal this program's own group, and one above INT_MAX would turn negative in
  // the cast.
  if (child.ended || child.id == 0 || child.id > INT_MAX) return false;
  // The signal goes to this one process, not to its group. True means it was sent, not that the
  // child has ended.
  return ::kill(static_cast<pid_t>(child.id), kind == Interrupt::Stop ? SIGINT : SIGTERM) == 0;
}

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> processes;
  DIR* proc = ::opendir("/proc");
  if (!proc) return processes;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(entry->d_name, &end, 10);
    // Process folders have purely numeric names; entries such as "self" or "meminfo" are skipped
    // here.
    if (*end != '\0' || id == 0 || id > INT_MAX) continue;
    ProcessEntry process;
    process.id = static_cast<std::uint32_t>(id);
    std::error_code unreadable;
    // The link is unreadable for other users' processes and kernel threads; these stay in the list
    // with an empty path.
    process.programFile =
        std::filesystem::read_symlink(path("/proc") / entry->d_name / "exe", unreadable);
    if (unreadable) process.programFile.clear();
    processes.push_back(std::move(process));
  }
  ::closedir(proc);
  return processes;
}

bool TerminateProcessById(std::uint32_t id) {
  // 0 and "negative" ids would address whole process groups: never ours to stop.
  if (id == 0 || id > INT_MAX) return false;
  // SIGKILL cannot be caught, so the process gets no chance to tidy up.
  if (::kill(static_cast<pid_t>(id), SIGKILL) == 0) return true;
  // A process already gone, or one belonging to someone else, is reported as false rather than
  // thrown.
  if (errno == ESRCH || errno == EPERM) return false;
  throw SystemError(errno, "Cannot stop process " + std::to_string(id));
}

bool ShutdownComputer(unsigned) {
  // No portable call: the desktop window asks the session's login manager itself.
  return false;
}

void PlaySoundFile(const path&) {
  // No portable call: the desktop window plays the sound through the desktop's sound service.
}

void PrepareConsole() {}

bool StandardErrorIsTerminal() {
  return ::isatty(2) == 1;
}

void CatchInterrupts() {
  // Without SA_RESTART, blocking calls can return EINTR after a signal, which is why the loops in
  // this layer retry on it.
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

Interrupt TakeInterrupt() {
  // Reading and clearing in one step means a signal arriving in between is not lost; each request
  // is delivered once.
  return static_cast<Interrupt>(pendingInterrupt.exchange(static_cast<int>(Interrupt::None)));
}

std::unique_ptr<settings::RegistryKey> OpenCurrentUserKey(const std::string& keyPath) {
  const path config = UserConfigFolder();
  // Without an absolute config folder there is nowhere to keep the settings, and the caller gets
  // null.
  if (config.empty()) return nullptr;
  return settings::OpenRegistryFileKey(settings::RegistryStoreFile(config), keyPath);
}

namespace {

class FlockLock final : public ExclusiveLock {
 public:
  // Takes over the descriptor, which must already hold the lock.
  explicit FlockLock(int fd) : fd_(fd) {}
  // Closing the descriptor gives the lock back.
  ~FlockLock() override { ::close(fd_); }

 private:
  int fd_;
};

}  // namespace

// Waits as long as another holder has the lock, and returns null only on an error. The lock lasts
// as long as the returned object; the lock file itself is left in place.
std::unique_ptr<ExclusiveLock> LockExclusively(const path& lockFile) {
  // flock, not fcntl: its locks belong to the open file, so two opens in one process exclude
  // each other too.
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return nullptr;
    }
  }
  return std::make_unique<FlockLock>(fd);
}

// Creates the file or fails: an existing file or link is not touched. On success the data has been
// flushed to disk.
bool WriteNewFile(const path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) written = false;
    // A write may take only part of the bytes; the next round continues after them.
    if (count > 0) done += static_cast<std::size_t>(count);
  }
  if (written && ::fsync(fd) != 0) written = false;
  // close can report a delayed write error, so its result counts as well.
  if (::close(fd) != 0) written = false;
  // Reached only for a file created here, so a half-written one is removed and no older file is
  // lost.
  if (!written) ::unlink(file.c_str());
  return written;
}

bool MayWrite(const path& fileOrFolder) {
  struct stat info {};
  if (::stat(fileOrFolder.c_str(), &info) != 0) return false;
  // Creating entries in a folder needs search permission besides write permission.
  const int wanted = S_ISDIR(info.st_mode) ? W_OK | X_OK : W_OK;
  // AT_EACCESS checks with the effective user, the one that real writes use. The answer can be
  // outdated by the time of the write, so the write's own result still counts.
  return ::faccessat(AT_FDCWD, fileOrFolder.c_str(), wanted, AT_EACCESS) == 0;
}

}  // namespace tb::platform
