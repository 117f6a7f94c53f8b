#include "engine/program_temp_folder.h"

#include <memory>
#include <system_error>

#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace tb {
namespace {

constexpr const char* kPrefix = "tesselbrook-";
constexpr const char* kOwnerLock = "owner.lock";
constexpr int kAttempts = 10;

class OwnFolder {
 public:
  OwnFolder() {
    const std::filesystem::path temporary = platform::TempFolder();
    RemoveAbandonedProgramFolders(temporary);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      path_ = platform::CreatePrivateFolder(temporary, kPrefix);
      if (path_.empty()) return;
      try {
        lock_ = platform::CreateHeldFile(path_ / kOwnerLock);
        return;
      } catch (const std::system_error& error) {
        // Another copy's cleanup took the folder before its lock was held: a new folder, never
        // this one again (what is left of it goes, whichever of the two removes it).
        if (error.code() == std::errc::resource_unavailable_try_again) {
          std::error_code ignored;
          std::filesystem::remove_all(path_, ignored);
          continue;
        }
        // Without the lock, no later start takes the folder for abandoned; the program still
        // works.
        return;
      }
    }
    path_.clear();
  }
  ~OwnFolder() {
    // Nobody else may enter it, so nothing in it is anyone else's; links inside are removed,
    // never followed.
    lock_.reset();
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::unique_ptr<platform::HeldFile> lock_;
};

}  // namespace

std::filesystem::path ProgramTempFolder() {
  static const OwnFolder folder;
  return folder.Path();
}

int RemoveAbandonedProgramFolders(const std::filesystem::path& parent) {
  int removed = 0;
  std::error_code unreadable;
  for (std::filesystem::directory_iterator entry(parent, unreadable), end;
       !unreadable && entry != end; entry.increment(unreadable)) {
    std::error_code failed;
    // A folder, never a link to one; a folder without its lock file is not taken for abandoned.
    if (!PathToUtf8(entry->path().filename()).starts_with(kPrefix) ||
        entry->symlink_status(failed).type() != std::filesystem::file_type::directory) {
      continue;
    }
    if (platform::RemoveIfAbandoned(entry->path() / kOwnerLock)) {
      std::filesystem::remove_all(entry->path(), failed);
      ++removed;
    }
  }
  return removed;
}

}  // namespace tb
