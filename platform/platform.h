#pragma once
// The one door to the operating system. Everything else in the engine, the settings store and the
// command-line program is standard C++; platform_posix.cpp and platform_win.cpp implement this
// header with each system's own calls. Texts cross it as UTF-8, paths as std::filesystem::path.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::platform {

using std::filesystem::path;

// --- Time ---------------------------------------------------------------------------------------

// Milliseconds on a steady counter that wraps at 2^32, like the system tick count.
std::uint32_t TickCount();
void SleepMilliseconds(std::uint32_t milliseconds);

// --- Program and folders ------------------------------------------------------------------------

// The full path of the running program's own file.
path ProgramFile();
// The program's arguments as UTF-8, its own name first. On Windows they are read from the wide
// command line (main's argv holds them in the ANSI code page there); elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The encoder's file name inside the encoder folder ("ffmpeg.exe" or "ffmpeg").
std::string EncoderFileName();
// The folders of the program search path (PATH), in order. Entries that are not absolute are left
// out: the current folder must not decide which program runs.
std::vector<path> SearchPathFolders();
// The user's temporary folder, with a trailing delimiter.
path TempFolder();
// The user's videos folder with a trailing delimiter; empty when the system names none.
path VideosFolder();

// --- Files --------------------------------------------------------------------------------------

// Follows links; a folder is no file.
bool FileExists(const path& file);
// Follows links.
bool DirectoryExists(const path& folder);
// Follows links: a file of data, not a folder, a device, a pipe or a socket.
bool IsRegularFile(const path& file);
// Follows links: a regular file that the system would start as a program for this user (on
// Windows every regular file; its name says whether it is one).
bool IsProgramFile(const path& file);
// Creates the folder with every missing parent; false when it does not exist afterwards.
bool CreateFolders(const path& folder);
// Size in bytes of what stands at the path (0 for a folder); -1 when nothing does.
std::int64_t FileSizeOf(const path& file);
// Clears the attributes that would refuse a deletion, then deletes. Every failure is ignored.
void DeleteFileForced(const path& file);
// Up to maxBytes of the file's bytes from the offset towards its current end, taken while another
// process may still be writing it. Empty when the file is missing or shorter. A link is never
// followed: a link, or a file that exists but cannot be opened, raises std::system_error.
std::string ReadFileBytes(const path& file, std::uint64_t offset = 0,
                          std::uint64_t maxBytes = UINT64_MAX);
// The encoder's log text as UTF-8 (it writes in the ANSI code page on Windows, UTF-8 elsewhere).
std::string EncoderTextToUtf8(std::string bytes);

// Which file a path leads to, links followed: two paths name the same file exactly when their
// identities are equal, however they are spelt.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Empty when nothing is there.
std::optional<FileIdentity> IdentityOf(const path& entry);

// A file made new by this process (never an existing entry, never through a link) and held open
// for as long as this object lives: while it is held, RemoveIfAbandoned leaves it alone, and when
// this process ends in any way, the hold ends with it. Another program may write into it.
class HeldFile {
 public:
  virtual ~HeldFile() = default;
  // Gives the file the new name, replacing in one step whatever file stands there (a link there is
  // replaced, not followed), and ends the hold. Raises std::system_error when the system refuses.
  virtual void MoveTo(const path& newName) = 0;
  // Deletes the file and ends the hold.
  virtual void Remove() = 0;
};
// Raises std::system_error when the file cannot be made (something stands at the path, the folder
// refuses it).
std::unique_ptr<HeldFile> CreateHeldFile(const path& file);
// Deletes a file of data that no running program holds as a HeldFile; a link, a folder or a file
// that is held is left alone. True when it was deleted.
bool RemoveIfAbandoned(const path& file);
// Gives the file the new name, replacing in one step whatever file stands there; a link there is
// replaced, never followed. False when the system refuses.
bool RenameReplacing(const path& file, const path& newName);
// Up to maxBytes from the start of the file, links followed; empty when it cannot be read. Never
// waits on a pipe or a device.
std::string ReadFileStart(const path& file, std::size_t maxBytes);
// The largest file the file system holding the folder takes, where it has a limit of its own
// below what any video could need (FAT: 4 GB less one byte); empty where none is known.
std::optional<std::uint64_t> LargestFileIn(const path& folder);

// Creates a new folder inside the parent that only the current user may enter, under a name of
// its own that begins with the prefix; never through a link, never one that already exists.
// Empty when it cannot be made.
path CreatePrivateFolder(const path& parent, const std::string& prefix);

// --- Waiting ------------------------------------------------------------------------------------

// Something the system can wait for: a descriptor on POSIX systems, a handle on Windows.
using WaitHandle = std::intptr_t;
inline constexpr WaitHandle kNoWaitHandle = -1;

// Waits until one of the handles is signalled (a descriptor readable, a handle set) or the time
// has passed; true when one was. Handles that are kNoWaitHandle are left out.
bool WaitForHandles(const std::vector<WaitHandle>& handles, std::uint32_t milliseconds);

// Tells when a file changes, without looking at it over and over: its handle is signalled after
// the file has been written to. Where the system has no such notice (Windows, for a file another
// process writes), the handle is kNoWaitHandle and the waiter looks again after a while.
class FileWatch {
 public:
  explicit FileWatch(const path& file);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  WaitHandle Handle() const { return handle_; }
  // Takes the notices given so far, so that the handle waits for the next change.
  void Clear();

 private:
  WaitHandle handle_ = kNoWaitHandle;
};

// --- Processes ----------------------------------------------------------------------------------

enum class Interrupt { None, Stop, Close };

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

// Sends a child of ours the console's interrupt (Stop) or a termination request (Close), as a
// user or the system would; used to drive the command-line program. False when the system has no
// way to send that to one process (Windows cannot send a console close, nor any console event to
// a child without a console).
bool InterruptProcess(const ChildProcess& child, Interrupt kind);

// Every running process with its program file (empty when it cannot be read), for the tests
// that look for processes left behind.
struct ProcessEntry {
  std::uint32_t id = 0;
  path programFile;
};
std::vector<ProcessEntry> ListProcesses();

// --- End of a batch -----------------------------------------------------------------------------

// Asks the system to power off with the given exit flags; true when the request was taken.
bool ShutdownComputer(unsigned flags);
// Plays a wave file and returns when it has ended; nothing happens without a sound device.
void PlaySoundFile(const path& waveFile);

// --- The user's language -----------------------------------------------------------------------

// The decimal separator of the user's regional settings, as UTF-8.
std::string UserDecimalSeparator();
// Whether two path texts name the same entry as the system compares names: letter case ignored
// on Windows (as its file systems do), exact elsewhere. Whole texts only.
bool SamePathText(const std::string& left, const std::string& right);
// A key for a path text that is equal for exactly the texts SamePathText takes for the same.
std::string PathTextKey(const std::string& text);

// --- Console ------------------------------------------------------------------------------------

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

// --- Settings ---------------------------------------------------------------------------------

// One registry value as the registry holds it: the type's number and the raw data.
struct RegistryValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;

  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// An open registry key, closed when destroyed.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // Empty when no value of that name exists.
  virtual std::optional<RegistryValue> Query(const std::string& name) = 0;
  // Creates or replaces the value; false when the write fails.
  virtual bool Set(const std::string& name, const RegistryValue& value) = 0;
};

// Whether the system keeps per-user settings in a registry (Windows).
bool HasRegistry();
// Opens the current user's registry key at the given path (backslash-separated), creating it when
// missing, with full access; null when it can be neither opened nor created, or where the system
// has no registry.
std::unique_ptr<RegistryKey> OpenCurrentUserRegistryKey(const std::string& keyPath);
// The folder for the user's configuration files ($XDG_CONFIG_HOME, else ~/.config; on Windows
// the roaming application data); empty when the system names none.
path UserConfigFolder();

// For the settings store file (settings/registry_file.h) that stands in for the registry where
// there is none. On Windows nothing calls these unless the store file's own tests run there.

// Held until destroyed: no other holder of a lock on the same file, in this or another process,
// gets past LockExclusively meanwhile.
class ExclusiveLock {
 public:
  virtual ~ExclusiveLock() = default;
};
// Waits for the lock on the file, which is created owner-only when missing; null when the file
// can be neither opened nor created.
std::unique_ptr<ExclusiveLock> LockExclusively(const path& lockFile);
// Creates the file, which must not exist yet (a link there is not followed), owner-only, writes
// the bytes and flushes them to the disk; false on any failure, leaving no file behind.
bool WriteNewFile(const path& file, const std::string& bytes);
// True when the current user may change the file, or add and remove entries in the folder.
bool MayWrite(const path& fileOrFolder);

}  // namespace tb::platform
