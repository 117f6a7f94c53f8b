/*
 * Makes paths absolute or resolves their links, falling back to the less processed path when the
 * system reports an error.
 */
#include "platform/paths.h"

#include <system_error>

namespace tb::platform {

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

std::filesystem::path ResolvedPath(const std::filesystem::path& path) {
  std::error_code error;
  // Made absolute first, since weakly_canonical can leave a relative path relative when nothing of
  // it exists.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(AbsolutePath(path), error);
  return error ? AbsolutePath(path) : resolved;
}

}  // namespace tb::platform
