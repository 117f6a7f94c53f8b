// The running program on POSIX systems.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/program.h"

namespace tb::platform {
namespace {

// Without PATH, the exec functions search the system's default path.
std::string SystemDefaultSearchPath() {
  // Asked with no buffer, confstr returns the length it needs, terminating zero included (cut off
  // again below), or 0 when the system has no such value.
  std::string searchPath(::confstr(_CS_PATH, nullptr, 0), '\0');
  if (searchPath.empty()) return {};
  ::confstr(_CS_PATH, searchPath.data(), searchPath.size());
  searchPath.pop_back();
  return searchPath;
}

}  // namespace

path ProgramFile() {
  std::error_code error;
  path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? path() : self;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::vector<path> NamedPaths(int argc, char** argv) {
  // With argc 0 the range starts and ends at argv, so it is empty.
  return std::vector<path>(argv + std::min(argc, 1), argv + argc);
}

std::string EncoderFileName() {
  return "ffmpeg";
}

std::vector<path> SearchPathFolders() {
  const char* value = std::getenv("PATH");
  // A PATH that is set but empty does not fall back to the default: it yields no folders.
  const std::string searchPath = value ? value : SystemDefaultSearchPath();
  std::vector<path> folders;
  std::istringstream entries(searchPath);
  for (std::string entry; std::getline(entries, entry, ':');) {
    // An empty entry, by convention the current folder, is dropped too: /usr/bin::bin:/opt gives
    // /usr/bin and /opt.
    if (path(entry).is_absolute()) folders.emplace_back(entry);
  }
  return folders;
}

}  // namespace tb::platform
