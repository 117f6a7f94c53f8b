#pragma once

#include <filesystem>

namespace tb {

// A folder of this running program's own inside the user's temporary folder, made on first use
// (only the current user may enter it, and nothing that stands in the temporary folder already is
// ever reused) and removed with everything in it when the program ends. Two running copies never
// share it. Empty when it cannot be made. A lock file in it, held for the program's life, tells
// a later start that its program no longer runs; that start removes it.
std::filesystem::path ProgramTempFolder();

// Removes the program folders in the parent whose programs no longer run; every other folder,
// also one of a program that still runs, stays. How many it removed.
int RemoveAbandonedProgramFolders(const std::filesystem::path& parent);

}  // namespace tb
