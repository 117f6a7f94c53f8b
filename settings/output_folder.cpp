#include "settings/output_folder.h"

#include "platform/file_names.h"
#include "platform/files.h"

namespace tb::settings {

std::string OutputFolderAtStart(Preferences& preferences, System& system,
                                const std::filesystem::path& videosFolder) {
  std::string folder;
  if (const std::optional<std::filesystem::path> stored = preferences.OutputFolder()) {
    if (system.DirectoryExists(*stored)) folder = PathToUtf8(*stored);
  }
  if (folder.empty()) folder = PathToUtf8(videosFolder);
  // Whether the creation works is not examined: a batch refuses a missing folder.
  if (!folder.empty() && !system.DirectoryExists(Utf8ToPath(folder))) {
    platform::CreateFolders(Utf8ToPath(folder));
  }
  return folder;
}

}  // namespace tb::settings
