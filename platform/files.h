#pragma once
// Files and folders. Paths cross as std::filesystem::path, so any name the system allows works.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::platform {

using std::filesystem::path;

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
// A folder itself, not a link to one.
bool IsFolderNotLink(const path& entry);
// The entries of the folder, in the system's order; none when it cannot be read.
std::vector<path> FolderEntries(const path& folder);
// Every file of data in the folder and the folders below it (links followed), in the system's
// order; the folders that cannot be read are passed by.
std::vector<path> FilesBelow(const path& folder);
// Removes the folder with everything in it; links inside are removed, never followed. Every
// failure is ignored.
void RemoveFolderTree(const path& folder);
// Where a link leads, all links followed; the path itself when it is no link, or leads nowhere.
path LinkTarget(const path& entry);
// Size in bytes of what stands at the path (0 for a folder); -1 when nothing does.
std::int64_t FileSizeOf(const path& file);
// Clears the attributes that would refuse a deletion, then deletes. Every failure is ignored.
void DeleteFileForced(const path& file);
// Up to maxBytes of the file's bytes from the offset towards its current end, taken while another
// process may still be writing it. Empty when the file is missing or shorter. A link is never
// followed: a link, or a file that exists but cannot be opened, raises std::system_error.
std::string ReadFileBytes(const path& file, std::uint64_t offset = 0,
                          std::uint64_t maxBytes = UINT64_MAX);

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
  // Puts what was written into the file on the disk, then gives it the new name, replacing in one
  // step whatever file stands there (a link there is replaced, not followed), and puts that on
  // the disk too: after a power loss the new name holds the whole file or is not there. The hold
  // lasts until the name is given, and ends then. Raises std::system_error when the system
  // refuses either.
  virtual void MoveTo(const path& newName) = 0;
  // Deletes the file and ends the hold.
  virtual void Remove() = 0;
};
// Raises std::system_error when the file cannot be made (something stands at the path, the folder
// refuses it); with std::errc::resource_unavailable_try_again when another program's cleanup took
// the file as it was made, before it was held (then nothing is left of it: try another name).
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

// Locks, and files written whole: the settings store file (settings/registry_file.h) and the
// command-line program's report.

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
