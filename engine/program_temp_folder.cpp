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
          platform::RemoveFolderTree(path_);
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
    if (!path_.empty()) platform::RemoveFolderTree(path_);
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
  for (const std::filesystem::path& entry : platform::FolderEntries(parent)) {
    // A folder, never a link to one; a folder without its lock file is not taken for abandoned.
    if (!PathToUtf8(entry.filename()).starts_with(kPrefix) || !platform::IsFolderNotLink(entry)) {
      continue;
    }
    if (platform::RemoveIfAbandoned(entry / kOwnerLock)) {
      platform::RemoveFolderTree(entry);
      ++removed;
    }
  }
  return removed;
}

}  // namespace tb
