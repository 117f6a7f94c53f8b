/*
 * Records each listed source under several keys at construction, then answers whether a path
 * matches one of them. A single match is enough, and stored and queried paths go through the same
 * key functions, so they compare alike.
 */
#include "engine/listed_sources.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/letter_case.h"
#include "platform/paths.h"

namespace tb {
namespace {

std::string PathKey(const std::filesystem::path& path) {
  return platform::CaseBlindKey(PathToUtf8(path));
}

}  // namespace

ListedSources::ListedSources(System& system, const std::vector<std::filesystem::path>& sources)
    : system_(system) {
  for (const std::filesystem::path& source : sources) {
    // A source whose identity cannot be had is still known by its name and paths.
    if (const auto file = system_.IdentityOf(source)) files_.push_back(*file);
    folderAndNames_.insert(FolderAndNameKey(system_, source));
    paths_.insert(PathKey(platform::AbsolutePath(source)));
    paths_.insert(PathKey(platform::ResolvedPath(source)));
  }
}

std::string ListedSources::FolderAndNameKey(System& system, const std::filesystem::path& entry) {
  const std::filesystem::path folder = entry.parent_path();
  const std::string name = PathKey(entry.filename());
  // Without an identity for the folder, the key falls back to the folder's path as spelt, letter
  // case ignored.
  if (const auto identity = system.IdentityOf(folder)) {
    return std::to_string(identity->volume) + ":" + std::to_string(identity->file) + "/" + name;
  }
  return PathKey(folder) + "/" + name;
}

bool ListedSources::Holds(const std::filesystem::path& entry) const {
  if (folderAndNames_.contains(FolderAndNameKey(system_, entry))) return true;
  if (paths_.contains(PathKey(platform::AbsolutePath(entry))) ||
      paths_.contains(PathKey(platform::ResolvedPath(entry)))) {
    return true;
  }
  // Catches a source reached by a name and path that match no stored key.
  const auto file = system_.IdentityOf(entry);
  return file && std::find(files_.begin(), files_.end(), *file) != files_.end();
}

}  // namespace tb
