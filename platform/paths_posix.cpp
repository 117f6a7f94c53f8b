// How POSIX systems compare paths.

#include "platform/paths.h"

namespace tb::platform {

std::string PathKey(const std::filesystem::path& path) {
  // File names are case-sensitive here: CLIP.mp4 and clip.mp4 are two files.
  return path.native();
}

}  // namespace tb::platform
