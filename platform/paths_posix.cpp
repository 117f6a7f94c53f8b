// Path texts on POSIX systems.

#include "platform/paths.h"

namespace tb::platform {

std::string PathTextKey(const std::string& text) {
  // File names are case-sensitive here: CLIP.mp4 and clip.mp4 are two files.
  return text;
}

}  // namespace tb::platform
