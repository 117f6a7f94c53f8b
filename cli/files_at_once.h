#pragma once

namespace tb::cli {

// How many files a batch converts at once when --jobs does not say: the number stored by the
// window's settings, between 1 and the processors there are; 1 when none is stored or it cannot
// be read.
int DefaultFilesAtOnce();

}  // namespace tb::cli
