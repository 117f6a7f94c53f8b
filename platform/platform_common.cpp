// The parts of the platform layer that are the same on every system.

#include "platform/file_names.h"
#include "platform/platform.h"

namespace tb::platform {

bool CreateFolders(const path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return DirectoryExists(folder);
}

bool SamePathText(const std::string& left, const std::string& right) {
  return PathTextKey(left) == PathTextKey(right);
}

}  // namespace tb::platform
