/*
 * Keeps a stored or default count between 1 and the processor count.
 */
#include "window/files_at_once.h"

#include <algorithm>
#include <thread>

namespace tb::window {

int ProcessorCount() {
  // hardware_concurrency returns 0 when it cannot tell.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int BoundedFilesAtOnce(std::optional<int> stored, int processors) {
  return std::clamp(stored.value_or(kDefaultFilesAtOnce), 1, std::max(1, processors));
}

}  // namespace tb::window
