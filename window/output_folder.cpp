#include "window/output_folder.h"

#include "platform/file_names.h"
#include "platform/platform.h"

namespace tb::window {

std::string OutputFolderAtStart(SettingsStore& store, System& system,
                                const std::filesystem::path& videosFolder) {
  std::string folder;
  if (store.ValueExists(kOutputFolderValue)) {
    std::string stored = store.ReadString(kOutputFolderValue);
    if (system.DirectoryExists(Utf8ToPath(stored))) folder = std::move(stored);
  }
  if (folder.empty()) folder = PathToUtf8(videosFolder);
  // Whether the creation works is not examined: a batch refuses a missing folder.
  if (!folder.empty() && !system.DirectoryExists(Utf8ToPath(folder))) {
    platform::CreateFolders(Utf8ToPath(folder));
  }
  return folder;
}

}  // namespace tb::window
