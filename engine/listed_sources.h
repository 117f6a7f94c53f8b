#pragma once
// A batch's listed sources, as what nothing the batch writes or removes may ever be: no output,
// no kept log, no cleanup of unfinished files. A listed source is known by the file it is
// (however it is spelt), by its folder and name, and by its path with the links in it resolved;
// names and paths with letter case ignored, as a drive that ignores it holds two spellings as one
// file, which an identity does not always tell (some drivers number each spelling on its own).

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"

namespace tb {

class ListedSources {
 public:
  ListedSources(System& system, const std::vector<std::filesystem::path>& sources);

  // Whether the path leads to a listed source, or may do so on a drive that ignores letter case.
  bool Holds(const std::filesystem::path& entry) const;

  // The entry's folder by the file it is, so that two spellings of one folder (a link, "..")
  // agree, and its name with letter case ignored.
  static std::string FolderAndNameKey(System& system, const std::filesystem::path& entry);

 private:
  System& system_;
  std::vector<platform::FileIdentity> files_;
  std::set<std::string> folderAndNames_;
  std::set<std::string> paths_;
};

}  // namespace tb
