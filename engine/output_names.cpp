#include "engine/output_names.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/text_routines.h"

namespace tb {
namespace {

std::string PathKey(const std::filesystem::path& path) {
  return CaseFolded(platform::PathKey(path));
}

}  // namespace

OutputNames::OutputNames(System& system, const std::vector<std::filesystem::path>& sources)
    : system_(system), sources_(ListedSources(sources)) {}

OutputNames::Sources OutputNames::ListedSources(
    const std::vector<std::filesystem::path>& sources) const {
  Sources listed;
  for (const std::filesystem::path& source : sources) {
    if (const auto file = system_.IdentityOf(source)) listed.files.push_back(*file);
    listed.keys.insert(Key(source));
    listed.paths.insert(PathKey(source));
  }
  return listed;
}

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

std::string OutputNames::Key(const std::filesystem::path& destination) const {
  // Letter case ignored, as the drives that the consoles read compare names.
  const std::filesystem::path folder = destination.parent_path();
  const std::string name = PathKey(destination.filename());
  if (const auto identity = system_.IdentityOf(folder)) {
    return std::to_string(identity->volume) + ":" + std::to_string(identity->file) + "/" + name;
  }
  return PathKey(folder) + "/" + name;
}

bool OutputNames::Taken(const std::filesystem::path& destination) const {
  const std::string key = Key(destination);
  if (taken_.contains(key) || sources_.keys.contains(key)) return true;
  if (sources_.paths.contains(PathKey(destination))) return true;
  const auto file = system_.IdentityOf(destination);
  // Only a file of data is ever replaced: never a folder, a pipe or a device of that name.
  if (file && !system_.IsRegularFile(destination)) return true;
  return file &&
         std::find(sources_.files.begin(), sources_.files.end(), *file) != sources_.files.end();
}

std::filesystem::path OutputNames::Take(const std::filesystem::path& folder,
                                        const std::filesystem::path& source) {
  const std::string base = "Converted-" + ExtractFileBaseName(source);
  std::filesystem::path destination = folder / Utf8ToPath(base + ".mp4");
  // A second row with the same base name (letter case ignored), or a destination that is a listed
  // source, gets a name of its own; an output left from an earlier batch is replaced once the new
  // one is finished.
  const MutexLock hold(lock_);
  for (int copy = 2; Taken(destination); ++copy) {
    destination = folder / Utf8ToPath(base + " (" + std::to_string(copy) + ").mp4");
  }
  taken_.insert(Key(destination));
  return destination;
}

bool OutputNames::FirstUse(const std::filesystem::path& folder) {
  const std::string key = Key(folder / "");
  const MutexLock hold(lock_);
  return usedFolders_.insert(key).second;
}

}  // namespace tb
