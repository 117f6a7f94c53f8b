#pragma once
// How a batch went, once it has ended: the window's bar and the command line's last line.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/row_outcome.h"

namespace tb {

// What the batch's rows came to.
struct BatchCounts {
  int converted = 0;
  int failed = 0;  // every error, whatever its kind
  int stopped = 0;
  int notConverted = 0;

  void Count(RowOutcomeKind kind);
};

// "8 converted · 1 failed · 12 min 40 s": only the kinds that occurred, then the batch's wall
// time.
std::string BatchSummaryText(const BatchCounts& counts, std::uint32_t milliseconds);

}  // namespace tb
