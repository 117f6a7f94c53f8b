// Files on POSIX systems.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/file_systems.h"
#include "platform/files.h"

namespace tb::platform {
namespace {

std::system_error SystemError(int code, const std::string& what) {
  return std::system_error(code, std::generic_category(), what);
}

class FlockLock final : public ExclusiveLock {
 public:
  explicit FlockLock(int fd) : fd_(fd) {}
  // Closing the descriptor gives the lock back.
  ~FlockLock() override { ::close(fd_); }

 private:
  int fd_;
};

// Whether what was written into the file is on the disk. A file system that has nothing to flush
// (or cannot) says so by refusing the call, which counts as done.
bool FlushedToDisk(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP || errno == EROFS;
  }
  return true;
}

// Puts the folder's entries on the disk: a new name in it survives a power loss.
void FlushFolder(const path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  FlushedToDisk(fd);
  ::close(fd);
}

// A file of ours, locked with flock for as long as it is open: a lock belongs to the open file
// and ends with the process, however it ends, so a lock that can be taken tells that the program
// that made the file no longer runs.
class PosixHeldFile final : public HeldFile {
 public:
  PosixHeldFile(int fd, path file) : fd_(fd), file_(std::move(file)) {}
  ~PosixHeldFile() override { Release(); }
  PosixHeldFile(const PosixHeldFile&) = delete;
  PosixHeldFile& operator=(const PosixHeldFile&) = delete;

  void MoveTo(const path& newName) override {
    // The data first, then the name, then the folder's entry: after a power loss the final name
    // holds the whole file, never one whose data had not reached the disk yet. Renamed while
    // still held, so that no cleanup can take it for abandoned in between.
    if (!FlushedToDisk(fd_)) {
      const int error = errno;
      throw SystemError(error, "Cannot write \"" + file_.string() + "\" to the disk");
    }
    if (::rename(file_.c_str(), newName.c_str()) != 0) {
      const int error = errno;
      throw SystemError(error,
                        "Cannot rename \"" + file_.string() + "\" to \"" + newName.string() + "\"");
    }
    FlushFolder(newName.parent_path());
    Release();
  }
  void Remove() override {
    ::unlink(file_.c_str());
    Release();
  }

 private:
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_;
  path file_;
};

}  // namespace

std::unique_ptr<HeldFile> CreateHeldFile(const path& file) {
  // Readable and writable as the encoder's own files would be: the mode follows the umask.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) throw SystemError(errno, "Cannot create \"" + file.string() + "\"");
  // Made and locked are two steps: another program's cleanup may take the new file in between
  // (lock it a moment, or remove it). Only a lock on the very file that the name still names
  // holds it; else it is given up, for another name.
  struct stat opened {};
  struct stat named {};
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                    ::lstat(file.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                    named.st_ino == opened.st_ino;
  if (!held) {
    if (::fstat(fd, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlink(file.c_str());
    }
    ::close(fd);
    throw SystemError(EAGAIN, "Another program took \"" + file.string() + "\" as it was made");
  }
  return std::make_unique<PosixHeldFile>(fd, file);
}

bool RemoveIfAbandoned(const path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  struct stat named {};
  // Still the very file that was opened, one of this user's own (never another user's, in a
  // shared folder), and nobody holds it.
  const bool abandoned = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                         opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::lstat(file.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                         named.st_ino == opened.st_ino;
  const bool removed = abandoned && ::unlink(file.c_str()) == 0;
  ::close(fd);
  return removed;
}

bool RenameReplacing(const path& file, const path& newName) {
  return ::rename(file.c_str(), newName.c_str()) == 0;
}

std::string ReadFileStart(const path& file, std::size_t maxBytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.resize(maxBytes);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return bytes;
}

std::optional<std::uint64_t> LargestFileIn(const path& folder) {
  // The mount table names the file system of a FUSE driver ("fuse.fusefat"), where statfs says
  // only "fuse"; the folder's device number finds its line.
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
  std::ifstream table("/proc/self/mountinfo");
  std::stringstream text;
  text << table.rdbuf();
  return LargestFileOf(MountedFileSystemType(text.str(), major(info.st_dev), minor(info.st_dev)));
}

bool FileExists(const path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const path& folder) {
  struct stat info {};
  return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsProgramFile(const path& file) {
  return IsRegularFile(file) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<FileIdentity> IdentityOf(const path& entry) {
  struct stat info {};
  if (::stat(entry.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

path CreatePrivateFolder(const path& parent, const std::string& prefix) {
  // mkdtemp makes a folder under a fresh random name with rights for its owner alone, and fails
  // rather than follow a link or reuse anything that stands there already.
  std::string pattern = (parent / (prefix + "XXXXXX")).native();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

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

std::string ReadFileBytes(const path& file, std::uint64_t offset, std::uint64_t maxBytes) {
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
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  } else if (static_cast<std::uint64_t>(info.st_size) > offset) {
    // Take the size once: what is written after this moment is left for the next read.
    bytes.resize(static_cast<std::size_t>(
        std::min(static_cast<std::uint64_t>(info.st_size) - offset, maxBytes)));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got =
          ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
  }
  ::close(fd);
  if (error != 0) throw SystemError(error, "Cannot open file \"" + file.string() + "\"");
  return bytes;
}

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

bool WriteNewFile(const path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = true;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) written = false;
    if (count > 0) done += static_cast<std::size_t>(count);
  }
  if (written && ::fsync(fd) != 0) written = false;
  if (::close(fd) != 0) written = false;
  if (!written) ::unlink(file.c_str());
  return written;
}

bool MayWrite(const path& fileOrFolder) {
  struct stat info {};
  if (::stat(fileOrFolder.c_str(), &info) != 0) return false;
  const int wanted = S_ISDIR(info.st_mode) ? W_OK | X_OK : W_OK;
  return ::faccessat(AT_FDCWD, fileOrFolder.c_str(), wanted, AT_EACCESS) == 0;
}

}  // namespace tb::platform
