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
  // The answer is made where the value was read, and the default is a constant where it was not:
  // nothing that the failed read was meant to fill is ever looked at (an optional filled on the
  // way to an exception was read as a random number once).
  try {
    return BoundedFilesAtOnce(store.FilesAtOnce(), ProcessorCount());
  } catch (const std::exception&) {
    // A value that cannot be read is as good as none: one file at a time is always safe.
    return kDefaultFilesAtOnce;
  }
}

}  // namespace tb::settings
