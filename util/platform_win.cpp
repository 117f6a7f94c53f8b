// The platform layer on Windows. Every path crosses into the system as UTF-16, so any name that
// Windows allows works, whatever the ANSI code page.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they need.
#include <mmsystem.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <atomic>
#include <system_error>

#include "settings/registry_key.h"
#include "util/file_names.h"
#include "util/platform.h"
#include "util/windows_command_line.h"

namespace tb::platform {
namespace {

// Enough for any path the system hands out (the longest a path can be is 32767 characters).
constexpr DWORD kLongestPath = 32768;

// The grace a console close leaves us to stop the encoder before the system ends the program.
constexpr DWORD kCloseGraceMs = 4000;

std::wstring Widen(const std::string& utf8, UINT codePage = CP_UTF8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int wide = MultiByteToWideChar(codePage, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(codePage, 0, utf8.data(), size, text.data(), wide);
  return text;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::system_error SystemError(DWORD code, const std::string& what) {
  return std::system_error(static_cast<int>(code), std::system_category(), what);
}

path WithTrailingDelimiter(path folder) {
  const std::wstring& text = folder.native();
  if (!text.empty() && !text.ends_with(L'\\') && !text.ends_with(L'/')) folder += L"\\";
  return folder;
}

// Closes a handle when it goes out of scope.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~OwnedHandle() {
    if (valid()) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of what the path names, through a link to its target; empty when nothing is
// there (a dangling link included).
std::optional<DWORD> AttributesFollowingLinks(const path& entry) {
  const DWORD attributes = GetFileAttributesW(entry.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return attributes;
  // Opening without FILE_FLAG_OPEN_REPARSE_POINT goes through the link.
  const OwnedHandle target(CreateFileW(entry.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!target.valid() || !GetFileInformationByHandle(target.get(), &information)) {
    return std::nullopt;
  }
  return information.dwFileAttributes;
}

// A folder's recorded size is 0.
std::int64_t SizeOfEntry(DWORD attributes, DWORD sizeHigh, DWORD sizeLow) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow);
}

bool HoldsWildcard(const path& entry) {
  return entry.native().find_first_of(L"*?") != std::wstring::npos;
}

// The security descriptor, in the system's text form, that lets the current user alone in; empty
// when the user cannot be told.
std::wstring CurrentUserOnly() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const OwnedHandle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  LPWSTR sid = nullptr;
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size) ||
      !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
    return {};
  }
  // Protected from inheriting the folder's entries; full access for that user, none for others.
  std::wstring descriptor = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
  LocalFree(sid);
  return descriptor;
}

// Security attributes for a file that the current user alone may open, with a handle that a child
// may inherit.
class CurrentUserOnlyInheritable {
 public:
  CurrentUserOnlyInheritable() {
    const std::wstring text = CurrentUserOnly();
    if (!text.empty()) {
      ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                           &descriptor_, nullptr);
    }
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = TRUE;
  }
  ~CurrentUserOnlyInheritable() { LocalFree(descriptor_); }
  CurrentUserOnlyInheritable(const CurrentUserOnlyInheritable&) = delete;
  CurrentUserOnlyInheritable& operator=(const CurrentUserOnlyInheritable&) = delete;
  SECURITY_ATTRIBUTES* get() { return &attributes_; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// Lets the child inherit exactly these handles and no other inheritable handle of ours.
class InheritedHandleList {
 public:
  InheritedHandleList(HANDLE first, HANDLE second) : handles_{first, second} {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    buffer_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
    if (!InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      list_ = nullptr;
      return;
    }
    if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_,
                                   sizeof handles_, nullptr, nullptr)) {
      DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~InheritedHandleList() {
    if (list_) DeleteProcThreadAttributeList(list_);
  }
  InheritedHandleList(const InheritedHandleList&) = delete;
  InheritedHandleList& operator=(const InheritedHandleList&) = delete;
  // Null when the system refused the list: then every inheritable handle is inherited.
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  HANDLE handles_[2];
  std::vector<unsigned char> buffer_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

std::atomic<int> pendingInterrupt{static_cast<int>(Interrupt::None)};

void NoteInterrupt(Interrupt wanted) {
  int current = pendingInterrupt.load();
  // Close outranks Stop; never downgrade.
  while (current != static_cast<int>(Interrupt::Close) &&
         !pendingInterrupt.compare_exchange_weak(current, static_cast<int>(wanted))) {
  }
}

BOOL WINAPI NoteConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      NoteInterrupt(Interrupt::Stop);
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

// A lock on a whole file, given back when destroyed. Windows locks belong to the open handle, so
// two opens in one process exclude each other too.
class FileLock : public ExclusiveLock {
 public:
  explicit FileLock(HANDLE file) : file_(file) {}
  ~FileLock() override {
    OVERLAPPED whole{};
    UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  HANDLE file_;
};

// Whether our own token grants these rights on the file or folder, by its security descriptor.
bool TokenGrants(const path& entry, DWORD rights) {
  DWORD size = 0;
  const SECURITY_INFORMATION wanted =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  GetFileSecurityW(entry.c_str(), wanted, nullptr, 0, &size);
  std::vector<unsigned char> descriptor(size);
  if (size == 0 || !GetFileSecurityW(entry.c_str(), wanted, descriptor.data(), size, &size)) {
    return false;
  }
  HANDLE process = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process)) {
    return false;
  }
  const OwnedHandle processToken(process);
  HANDLE impersonation = nullptr;
  if (!DuplicateToken(process, SecurityImpersonation, &impersonation)) return false;
  const OwnedHandle token(impersonation);
  GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                          FILE_ALL_ACCESS};
  MapGenericMask(&rights, &mapping);
  PRIVILEGE_SET privileges{};
  DWORD privilegesSize = sizeof privileges;
  DWORD granted = 0;
  BOOL allowed = FALSE;
  return AccessCheck(descriptor.data(), impersonation, rights, &mapping, &privileges,
                     &privilegesSize, &granted, &allowed) &&
         allowed;
}

// One open key of the current user's registry, closed when destroyed.
class CurrentUserKey : public settings::RegistryKey {
 public:
  explicit CurrentUserKey(HKEY key) : key_(key) {}
  ~CurrentUserKey() override { RegCloseKey(key_); }
  CurrentUserKey(const CurrentUserKey&) = delete;
  CurrentUserKey& operator=(const CurrentUserKey&) = delete;

  std::optional<settings::RegistryValue> Query(const std::string& name) override {
    const std::wstring valueName = Widen(name);
    for (;;) {
      DWORD type = REG_NONE;
      DWORD size = 0;
      LSTATUS status = RegQueryValueExW(key_, valueName.c_str(), nullptr, &type, nullptr, &size);
      if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
      if (status != ERROR_SUCCESS) {
        throw SystemError(static_cast<DWORD>(status), "Cannot read the value '" + name + "'");
      }
      settings::RegistryValue value;
      value.type = type;
      value.data.resize(size);
      status = RegQueryValueExW(key_, valueName.c_str(), nullptr, &type, value.data.data(), &size);
      // Another program changed the value in between: ask again.
      if (status == ERROR_MORE_DATA) continue;
      if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
      if (status != ERROR_SUCCESS) {
        throw SystemError(static_cast<DWORD>(status), "Cannot read the value '" + name + "'");
      }
      value.type = type;
      value.data.resize(size);
      return value;
    }
  }

  bool Set(const std::string& name, const settings::RegistryValue& value) override {
    return RegSetValueExW(key_, Widen(name).c_str(), 0, value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
  }

 private:
  HKEY key_;
};

}  // namespace

std::uint32_t TickCount() {
  return GetTickCount();
}

void SleepMilliseconds(std::uint32_t milliseconds) {
  Sleep(milliseconds);
}

path ProgramFile() {
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) break;
    if (buffer.size() >= kLongestPath) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(length);
  // Started through a short (8.3) name, the path holds it; the system reports the encoder's
  // process by its long name, which stopping by path compares with.
  std::wstring longName(kLongestPath, L'\0');
  const DWORD longLength =
      GetLongPathNameW(buffer.c_str(), longName.data(), static_cast<DWORD>(longName.size()));
  if (longLength > 0 && longLength < longName.size()) return longName.substr(0, longLength);
  return buffer;
}

std::string EncoderFileName() {
  return "ffmpeg.exe";
}

path TempFolder() {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  if (length >= buffer.size()) {
    buffer.assign(length + 1, L'\0');
    length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  if (length == 0 || length >= buffer.size()) return {};
  return WithTrailingDelimiter(buffer.substr(0, length));
}

path VideosFolder() {
  PWSTR folder = nullptr;
  path videos;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Videos, 0, nullptr, &folder))) videos = folder;
  CoTaskMemFree(folder);
  return WithTrailingDelimiter(videos);
}

bool FileExists(const path& file) {
  const std::optional<DWORD> attributes = AttributesFollowingLinks(file);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const path& folder) {
  if (folder.empty()) return false;
  const std::optional<DWORD> attributes = AttributesFollowingLinks(folder);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolders(const path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return DirectoryExists(folder);
}

std::int64_t FileSizeOf(const path& file) {
  if (HoldsWildcard(file)) {
    // The path serves as a search pattern: the first entry of any kind counts.
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(file.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return -1;
    FindClose(search);
    return SizeOfEntry(entry.dwFileAttributes, entry.nFileSizeHigh, entry.nFileSizeLow);
  }
  // One call, where a search costs several: the log's growth is asked for every millisecond.
  // It also gives the size the file has now, where the directory entry that a search reads lags
  // behind a file that another process is still writing. A link counts as itself, as in a search.
  WIN32_FILE_ATTRIBUTE_DATA entry{};
  if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &entry)) return -1;
  return SizeOfEntry(entry.dwFileAttributes, entry.nFileSizeHigh, entry.nFileSizeLow);
}

void DeleteFileForced(const path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // Clearing the attributes of a link would clear its target's: a link is deleted as it is.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) SetFileAttributesW(file.c_str(), 0);
  DeleteFileW(file.c_str());
}

std::string ReadFileBytes(const path& file, std::uint64_t offset) {
  // Shared for writing and deleting: the encoder keeps writing, and the run may delete the log.
  const OwnedHandle open(CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!open.valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    throw SystemError(error, "Cannot open file \"" + PathToUtf8(file) + "\"");
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(open.get(), &information)) {
    throw SystemError(GetLastError(), "Cannot open file \"" + PathToUtf8(file) + "\"");
  }
  if (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
    throw SystemError(ERROR_CANT_RESOLVE_FILENAME, "Cannot open file \"" + PathToUtf8(file) + "\"");
  }
  // Take the size once: what is written after this moment is left for the next read.
  const std::uint64_t size =
      (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  std::string bytes;
  if (size <= offset) return bytes;
  LARGE_INTEGER start{};
  start.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(open.get(), start, nullptr, FILE_BEGIN)) return bytes;
  bytes.resize(static_cast<std::size_t>(size - offset));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(open.get(), bytes.data() + done, wanted, &got, nullptr) || got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

std::string EncoderTextToUtf8(std::string bytes) {
  return Narrow(Widen(bytes, CP_ACP));
}

std::optional<ChildProcess> StartProcess(const ProcessLaunch& launch) {
  // Created anew (never an existing file or a link planted at the path), open to the current user
  // only, and shared so that the log can be read and deleted while the encoder writes it.
  CurrentUserOnlyInheritable security;
  const OwnedHandle log(CreateFileW(launch.outputFile.c_str(), GENERIC_WRITE, kShareAll,
                                    security.get(), CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!log.valid()) return std::nullopt;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const OwnedHandle input(CreateFileW(L"NUL", GENERIC_READ, kShareAll, &inheritable, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!input.valid()) return std::nullopt;

  InheritedHandleList inherited(log.get(), input.get());
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = inherited.get() ? sizeof startup : sizeof startup.StartupInfo;
  startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = log.get();
  startup.StartupInfo.hStdError = log.get();
  startup.lpAttributeList = inherited.get();

  // A process group of its own, so that a console interrupt meant for us does not reach it. It
  // shares our console when we have one; a window program's child gets none, rather than a
  // console window of its own. All it writes goes to the log either way.
  DWORD flags = CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS;
  if (GetConsoleCP() == 0) flags |= DETACHED_PROCESS;
  if (inherited.get()) flags |= EXTENDED_STARTUPINFO_PRESENT;
  std::wstring commandLine =
      Widen(BuildWindowsCommandLine(PathToUtf8(launch.program), launch.arguments));
  const std::wstring& folder = launch.workingFolder.native();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(launch.program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo,
                      &process)) {
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  ChildProcess child;
  child.id = process.dwProcessId;
  child.handle = reinterpret_cast<std::intptr_t>(process.hProcess);
  return child;
}

bool IsProcessRunning(ChildProcess& child) {
  if (child.ended || child.handle == 0) return false;
  const HANDLE process = reinterpret_cast<HANDLE>(child.handle);
  // Waiting on the handle, not GetExitCodeProcess: a program may end with the code 259 itself.
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return true;
  child.ended = true;
  DWORD code = 0;
  if (GetExitCodeProcess(process, &code)) child.exitCode = static_cast<int>(code);
  return false;
}

void ReleaseProcess(ChildProcess& child) {
  IsProcessRunning(child);
  if (child.handle != 0) CloseHandle(reinterpret_cast<HANDLE>(child.handle));
  child.handle = 0;
}

bool InterruptProcess(const ChildProcess& child, Interrupt kind) {
  // A console break reaches the child's own process group, on the console we share with it. A
  // console close cannot be sent to one process, and a child without a console gets nothing.
  if (child.ended || child.id == 0 || kind != Interrupt::Stop) return false;
  return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, child.id) != 0;
}

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> processes;
  const OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.valid()) return processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::wstring buffer(kLongestPath, L'\0');
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    ProcessEntry process;
    process.id = entry.th32ProcessID;
    // The limited right suffices for the image path, also for processes of other users.
    const OwnedHandle open(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    DWORD length = static_cast<DWORD>(buffer.size());
    if (open.valid() && QueryFullProcessImageNameW(open.get(), 0, buffer.data(), &length)) {
      process.programFile = buffer.substr(0, length);
    }
    processes.push_back(std::move(process));
  }
  return processes;
}

bool TerminateProcessById(std::uint32_t id) {
  // 0 is the system's idle process, never ours to stop.
  if (id == 0) return false;
  const OwnedHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
  if (!process.valid()) return false;
  if (!TerminateProcess(process.get(), 0)) {
    throw SystemError(GetLastError(), "Cannot stop process " + std::to_string(id));
  }
  return true;
}

bool ShutdownComputer(unsigned flags) {
  // Powering off needs the shutdown privilege enabled in our own token; whether that worked is
  // for ExitWindowsEx to tell.
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &wanted.Privileges[0].Luid)) {
      TOKEN_PRIVILEGES previous{};
      DWORD length = 0;
      AdjustTokenPrivileges(token, FALSE, &wanted, sizeof previous, &previous, &length);
    }
    CloseHandle(token);
  }
  return ExitWindowsEx(flags, 0) != 0;
}

void PlaySoundFile(const path& waveFile) {
  // Always the file, never a sound alias of that name, and no default sound in its place.
  PlaySoundW(waveFile.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT);
}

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

void CatchInterrupts() {
  SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
}

Interrupt TakeInterrupt() {
  return static_cast<Interrupt>(pendingInterrupt.exchange(static_cast<int>(Interrupt::None)));
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // The narrow argv holds the ANSI code page's idea of the arguments: read the wide ones.
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int at = 0; at < count; ++at) arguments.push_back(Narrow(words[at]));
  LocalFree(words);
  return arguments;
}

std::unique_ptr<settings::RegistryKey> OpenCurrentUserKey(const std::string& keyPath) {
  // A leading backslash means "from the root", which is where RegCreateKeyExW starts anyway.
  std::string relative = keyPath;
  while (relative.starts_with('\\')) relative.erase(0, 1);
  while (relative.ends_with('\\')) relative.pop_back();
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(relative).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return std::make_unique<CurrentUserKey>(key);
}

std::unique_ptr<ExclusiveLock> LockExclusively(const path& lockFile) {
  CurrentUserOnlyInheritable security;
  security.get()->bInheritHandle = FALSE;
  const HANDLE file =
      CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, security.get(),
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<FileLock>(file);
}

bool WriteNewFile(const path& file, const std::string& bytes) {
  CurrentUserOnlyInheritable security;
  security.get()->bInheritHandle = FALSE;
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, security.get(), CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD count = 0;
    written = WriteFile(handle, bytes.data() + done, wanted, &count, nullptr) && count > 0;
    done += count;
  }
  if (written && !FlushFileBuffers(handle)) written = false;
  if (!CloseHandle(handle)) written = false;
  if (!written) DeleteFileW(file.c_str());
  return written;
}

bool MayWrite(const path& fileOrFolder) {
  const DWORD attributes = GetFileAttributesW(fileOrFolder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return TokenGrants(fileOrFolder, FILE_ADD_FILE | FILE_DELETE_CHILD | FILE_TRAVERSE);
  }
  // A read-only file refuses every write, whatever its security says.
  return (attributes & FILE_ATTRIBUTE_READONLY) == 0 &&
         TokenGrants(fileOrFolder, FILE_GENERIC_WRITE);
}

}  // namespace tb::platform
