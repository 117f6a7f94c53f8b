#include "settings/files_at_once.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace tb::settings {

int ProcessorCount() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int BoundedFilesAtOnce(std::optional<int> stored, int processors) {
  return std::clamp(stored.value_or(kDefaultFilesAtOnce), 1, std::max(1, processors));
}

int FilesAtOnceForBatch(Preferences& store) {
  std::optional<int> stored;
  try {
    stored = store.FilesAtOnce();
  } catch (const std::exception&) {
    // A value that cannot be read is as good as none: one file at a time is always safe.
  }
  return BoundedFilesAtOnce(stored, ProcessorCount());
}

}  // namespace tb::settings
