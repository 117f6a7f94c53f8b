#pragma once
// The running batch's line: on the window's progress bar and the command line's terminal.

#include <string>

#include "engine/batch_progress.h"

namespace tb {

// "72% · file 3 of 9 · about 12 min left in all", "41% · files 3–4 of 9 · estimating…". The
// leading percentage is what the reader sees beside it (the window's bar); the time is the whole
// batch's. While no row runs (between two rows, after a Stop) the file part is left out.
std::string BatchProgressText(const BatchEstimate& estimate, int leadingPercent);

}  // namespace tb
