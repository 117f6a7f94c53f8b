#include "cli/output_folder.h"

#include <cstdio>

#include "settings/registry_functions.h"
#include "util/file_names.h"
#include "util/platform.h"
#include "util/text_routines.h"

namespace tb::cli {
namespace {

constexpr const char* kOutputFolderValue = "edOutputDir";

// The stored folder when it exists; empty otherwise. A stored value the store cannot give is
// reported, and the videos folder stands in.
std::string StoredOutputFolder() {
  using namespace settings;
  try {
    if (!RegValueExists(RegistryRoot::CurrentUser, RegistryKeyPath, kOutputFolderValue)) return {};
    const std::string folder =
        RegReadString(RegistryRoot::CurrentUser, RegistryKeyPath, kOutputFolderValue);
    return platform::DirectoryExists(Utf8ToPath(folder)) ? folder : std::string();
  } catch (const RegistryError& error) {
    std::fprintf(stderr, "tesselbrook-cli: %s\n", ErrorBoxText(error.what()).c_str());
    return {};
  }
}

}  // namespace

std::string DefaultOutputFolder() {
  if (std::string stored = StoredOutputFolder(); !stored.empty()) return stored;
  const std::filesystem::path videos = platform::VideosFolder();
  if (!videos.empty()) platform::CreateFolders(videos);
  return PathToUtf8(videos);
}

}  // namespace tb::cli
