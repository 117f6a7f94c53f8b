// Files on Windows. Every path crosses into the system as UTF-16, so any name
// that Windows allows works, whatever the ANSI code page.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "platform/file_names.h"
#include "platform/file_systems.h"
#include "platform/files.h"
#include "platform/windows_internal.h"

namespace tb::platform {
namespace {

using win::kShareAll;
using win::OwnedHandle;
using win::SystemError;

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

// A file of ours, open for as long as it is held: a cleanup takes only a file that nobody has
// open (RemoveIfAbandoned), and the system closes the handle when this process ends, however it
// ends. The handle shares reading and writing with the encoder, and the deletion with the rename
// that gives the finished file its name while it is still held.
class WinHeldFile final : public HeldFile {
 public:
  WinHeldFile(HANDLE handle, path file) : handle_(handle), file_(std::move(file)) {}
  ~WinHeldFile() override { Release(); }
  WinHeldFile(const WinHeldFile&) = delete;
  WinHeldFile& operator=(const WinHeldFile&) = delete;

  void MoveTo(const path& newName) override {
    // The data first, then the name, written through: after a power loss the final name holds
    // the whole file, never one whose data had not reached the disk yet.
    if (!FlushFileBuffers(handle_)) {
      throw SystemError(GetLastError(), "Cannot write \"" + PathToUtf8(file_) + "\" to the disk");
    }
    if (!MoveFileExW(file_.c_str(), newName.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throw SystemError(GetLastError(), "Cannot rename \"" + PathToUtf8(file_) + "\" to \"" +
                                            PathToUtf8(newName) + "\"");
    }
    Release();
  }
  void Remove() override {
    Release();
    DeleteFileForced(file_);
  }

 private:
  void Release() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  HANDLE handle_;
  path file_;
};

}  // namespace

std::unique_ptr<HeldFile> CreateHeldFile(const path& file) {
  // Made and held in one step: CREATE_NEW opens what it makes (never what stands there, a link
  // included), so no cleanup ever finds it unheld.
  const HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw SystemError(GetLastError(), "Cannot create \"" + PathToUtf8(file) + "\"");
  }
  return std::make_unique<WinHeldFile>(handle, file);
}

bool RemoveIfAbandoned(const path& file) {
  // Opened sharing nothing, which fails while anyone has it open (its holder, the encoder), and
  // deleted through that very handle: what is deleted is what was found unheld.
  const OwnedHandle open(CreateFileW(file.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!open.valid() || !GetFileInformationByHandle(open.get(), &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return false;
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(open.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

bool RenameReplacing(const path& file, const path& newName) {
  return MoveFileExW(file.c_str(), newName.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string ReadFileStart(const path& file, std::size_t maxBytes) {
  const OwnedHandle open(CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  if (!open.valid() || GetFileType(open.get()) != FILE_TYPE_DISK) return bytes;
  bytes.resize(maxBytes);
  DWORD got = 0;
  if (!ReadFile(open.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
  bytes.resize(got);
  return bytes;
}

std::optional<std::uint64_t> LargestFileIn(const path& folder) {
  std::wstring volume(win::kLongestPath, L'\0');
  if (!GetVolumePathNameW(folder.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
    return std::nullopt;
  }
  volume.resize(wcslen(volume.c_str()));
  wchar_t fileSystem[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem,
                             MAX_PATH + 1)) {
    return std::nullopt;
  }
  return LargestFileOf(win::Narrow(fileSystem));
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

bool IsRegularFile(const path& file) {
  // Opened through any link, then asked what it is: a file on a disk, not a folder, a device
  // ("NUL", "CON") or a pipe.
  const OwnedHandle open(CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  return open.valid() && GetFileType(open.get()) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(open.get(), &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsProgramFile(const path& file) {
  return IsRegularFile(file);
}

std::optional<FileIdentity> IdentityOf(const path& entry) {
  const OwnedHandle open(CreateFileW(entry.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!open.valid() || !GetFileInformationByHandle(open.get(), &information)) return std::nullopt;
  return FileIdentity{
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

path CreatePrivateFolder(const path& parent, const std::string& prefix) {
  // A fresh random name each time; CreateDirectoryW fails rather than reuse anything that stands
  // there already, a link included.
  win::CurrentUserOnly security(false, true);
  std::random_device device;
  std::mt19937 random(device() ^ GetCurrentProcessId() ^ GetTickCount());
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t name[16];
    swprintf(name, 16, L"%08x", static_cast<unsigned>(random()));
    const path folder = parent / (win::Widen(prefix) + name);
    if (CreateDirectoryW(folder.c_str(), security.get())) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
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
  // One call, where a search costs several. It also gives the size the file has now, where the
  // directory entry that a search reads lags behind a file that another process is still
  // writing. A link counts as itself, as in a search.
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

std::string ReadFileBytes(const path& file, std::uint64_t offset, std::uint64_t maxBytes) {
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
  bytes.resize(static_cast<std::size_t>(std::min(size - offset, maxBytes)));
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

std::unique_ptr<ExclusiveLock> LockExclusively(const path& lockFile) {
  win::CurrentUserOnly security(false);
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
  win::CurrentUserOnly security(false);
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
