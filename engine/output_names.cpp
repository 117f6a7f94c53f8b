#include "engine/output_names.h"

#include <algorithm>

#include "engine/drive_names.h"
#include "platform/file_names.h"

namespace tb {

OutputNames::OutputNames(System& system, const std::vector<std::filesystem::path>& sources)
    : system_(system), sources_(system, sources) {}

OutputNames::Turn::Turn(OutputNames& names, int row) : names_(names), row_(row) {
  MutexLock hold(names_.lock_);
  while (names_.namesTaken_ < row_) hold.WaitFor(names_.turnPassed_);
}

void OutputNames::Turn::Pass() {
  if (passed_) return;
  passed_ = true;
  {
    const MutexLock hold(names_.lock_);
    names_.namesTaken_ = std::max(names_.namesTaken_, row_ + 1);
  }
  names_.turnPassed_.notify_all();
}

bool OutputNames::Taken(const std::filesystem::path& destination) const {
  if (taken_.contains(ListedSources::FolderAndNameKey(system_, destination))) return true;
  if (sources_.Holds(destination)) return true;
  // Only a file of data is ever replaced: never a folder, a pipe or a device of that name.
  return system_.IdentityOf(destination) && !system_.IsRegularFile(destination);
}

std::filesystem::path OutputNames::Take(const std::filesystem::path& folder,
                                        const std::filesystem::path& source) {
  // Decided here, before the encoder starts, so that the final rename cannot be refused for the
  // name.
  const std::string stem = WithCharactersDrivesTake("Converted-" + ExtractFileBaseName(source));
  std::filesystem::path destination = folder / Utf8ToPath(FittedName(stem, ".mp4"));
  // A second row with the same base name (letter case ignored), or a destination that is a listed
  // source, gets a name of its own; an output left from an earlier batch is replaced once the new
  // one is finished.
  const MutexLock hold(lock_);
  for (int copy = 2; Taken(destination); ++copy) {
    destination = folder / Utf8ToPath(FittedName(stem, " (" + std::to_string(copy) + ").mp4"));
  }
  taken_.insert(ListedSources::FolderAndNameKey(system_, destination));
  return destination;
}

bool OutputNames::FirstUse(const std::filesystem::path& folder) {
  const std::string key = ListedSources::FolderAndNameKey(system_, folder / "");
  const MutexLock hold(lock_);
  return usedFolders_.insert(key).second;
}

}  // namespace tb
