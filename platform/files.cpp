// The parts of the file routines that are the same on every system.

#include "platform/files.h"

namespace tb::platform {

bool CreateFolders(const path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return DirectoryExists(folder);
}

}  // namespace tb::platform
