// The parts of the file routines that are the same on every system.

#include "platform/files.h"

#include <system_error>

namespace tb::platform {

// Wraps std::filesystem in calls that take an error code, so a file system failure shows in the
// result (false, a shorter list, the path unchanged) and not as an exception. The calls share no
// state; CreateFolders relies on the DirectoryExists of the system at hand.
bool CreateFolders(const path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Asked afresh, since create_directories also returns false for a folder that already stood
  // there.
  return DirectoryExists(folder);
}

bool IsFolderNotLink(const path& entry) {
  std::error_code failed;
  // symlink_status looks at the link itself; a missing entry gets another type, hence false.
  return std::filesystem::symlink_status(entry, failed).type() ==
         std::filesystem::file_type::directory;
}

std::vector<path> FolderEntries(const path& folder) {
  std::vector<path> entries;
  std::error_code unreadable;
  for (std::filesystem::directory_iterator entry(folder, unreadable), end;
       !unreadable && entry != end; entry.increment(unreadable)) {
    entries.push_back(entry->path());
  }
  return entries;
}

std::vector<path> FilesBelow(const path& folder) {
  std::vector<path> files;
  std::error_code error;
  std::filesystem::recursive_directory_iterator entry(
      folder, std::filesystem::directory_options::skip_permission_denied, error);
  for (; !error && entry != std::filesystem::recursive_directory_iterator();
       entry.increment(error)) {
    // Kept apart from the walk's own error, so one entry that cannot be examined, such as a
    // dangling link, is left out without ending the loop.
    std::error_code ignored;
    if (entry->is_regular_file(ignored)) files.push_back(entry->path());
  }
  return files;
}

void RemoveFolderTree(const path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

path LinkTarget(const path& entry) {
  std::error_code error;
  if (!std::filesystem::is_symlink(entry, error)) return entry;
  // Resolves links in the parent folders too; a dangling link or a loop sets the error.
  path target = std::filesystem::canonical(entry, error);
  return error ? entry : target;
}

}  // namespace tb::platform
