#pragma once
// How many files a batch may convert at the same time on this machine: each file has an encoder
// of its own, so more files than processors only share them.

#include <optional>

#include "settings/preferences.h"

namespace tb::settings {

// The files a batch converts at once when nothing is stored.
inline constexpr int kDefaultFilesAtOnce = 1;

// The machine's processors as the system counts them; 1 where it cannot tell.
int ProcessorCount();

// The stored number within 1 and the processors; the default when nothing is stored.
int BoundedFilesAtOnce(std::optional<int> stored, int processors);

// What a batch starting now converts at once: the stored number within this machine's processors;
// the default when nothing is stored or it cannot be read.
int FilesAtOnceForBatch(Preferences& store);

}  // namespace tb::settings
