#pragma once
// What the batch's probes told of its sources, kept for the rows that have not started yet: a row
// takes its source's description from here, where there is one, instead of asking the encoder
// itself. The batch's thread puts, each row's thread takes; lock_ guards the descriptions and is
// held only to put or take one.

#include <optional>
#include <vector>

#include "engine/source_streams.h"
#include "engine/thread_safety.h"

namespace tb {

class ProbedSources {
 public:
  explicit ProbedSources(int rowCount);

  // Only a description the reader trusted is kept.
  void Put(int row, SourceStreams streams) TB_EXCLUDES(lock_);
  // The row's description, once: none where no probe has described its source yet.
  std::optional<SourceStreams> Take(int row) TB_EXCLUDES(lock_);

 private:
  Mutex lock_;
  std::vector<std::optional<SourceStreams>> byRow_ TB_GUARDED_BY(lock_);
};

}  // namespace tb
