/*
 * Holds one optional description per row: Put fills or overwrites the row's slot, and Take empties
 * it under the same lock.
 */
#include "engine/probed_sources.h"

#include <utility>

namespace tb {

ProbedSources::ProbedSources(int rowCount) : byRow_(static_cast<std::size_t>(rowCount)) {}

void ProbedSources::Put(int row, SourceStreams streams) {
  if (!streams.trusted) return;
  const MutexLock hold(lock_);
  if (row >= 0 && static_cast<std::size_t>(row) < byRow_.size()) byRow_[row] = std::move(streams);
}

std::optional<SourceStreams> ProbedSources::Take(int row) {
  const MutexLock hold(lock_);
  if (row < 0 || static_cast<std::size_t>(row) >= byRow_.size()) return std::nullopt;
  // A plain move would leave the slot engaged with a moved-from description; the exchange empties
  // it, so a second Take finds none.
  return std::exchange(byRow_[row], std::nullopt);
}

}  // namespace tb
