#pragma once

#include <filesystem>

#include "util/system.h"

namespace tb {

// Terminates every process whose main program file is the given file, also one started by
// another running copy of the program. Paths compare with the ASCII letters' case ignored. A
// failed termination raises std::system_error.
void KillProcessesByPath(System& system, const std::filesystem::path& programFile);

}  // namespace tb
