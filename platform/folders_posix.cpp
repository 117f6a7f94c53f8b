// The user's folders on POSIX systems.

#include <cstdlib>
#include <fstream>

#include "platform/file_names.h"
#include "platform/folders.h"

namespace tb::platform {
namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Only an absolute home counts: a relative or missing one would put the user's folders wherever
// the program happens to run.
path HomeFolder() {
  const path home = EnvironmentValue("HOME");
  return home.is_absolute() ? home : path();
}

// XDG_VIDEOS_DIR from the user's user-dirs.dirs, with $HOME expanded; empty when not set there.
path XdgVideosFolder() {
  const path config = UserConfigFolder();
  if (config.empty()) return {};
  std::ifstream file(config / "user-dirs.dirs");
  const std::string key = "XDG_VIDEOS_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(key) || !line.ends_with('"')) continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME")) {
      if (HomeFolder().empty()) return {};
      value = HomeFolder().native() + value.substr(5);
    }
    if (!path(value).is_absolute()) return {};
    // A folder set to the home folder itself means "disabled".
    if (path(value).lexically_normal() == path(HomeFolder().native() + "/").lexically_normal()) {
      return {};
    }
    return value;
  }
  return {};
}

}  // namespace

path TempFolder() {
  path folder = EnvironmentValue("TMPDIR");
  if (folder.empty() || !folder.is_absolute()) folder = "/tmp";
  return WithTrailingDelimiter(folder);
}

path VideosFolder() {
  path folder = XdgVideosFolder();
  if (folder.empty() && !HomeFolder().empty()) folder = HomeFolder() / "Videos";
  return WithTrailingDelimiter(folder);
}

path UserConfigFolder() {
  const path config = EnvironmentValue("XDG_CONFIG_HOME");
  if (config.is_absolute()) return config;
  return HomeFolder().empty() ? path() : HomeFolder() / ".config";
}

}  // namespace tb::platform
