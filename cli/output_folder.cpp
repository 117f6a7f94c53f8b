#include "cli/output_folder.h"

#include "util/file_names.h"
#include "util/platform.h"

namespace tb::cli {

std::string DefaultOutputFolder() {
  const std::filesystem::path videos = platform::VideosFolder();
  if (!videos.empty()) platform::CreateFolders(videos);
  return PathToUtf8(videos);
}

}  // namespace tb::cli
