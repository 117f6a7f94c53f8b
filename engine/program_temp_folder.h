#pragma once

#include <filesystem>

namespace tb {

// A folder of this running program's own inside the user's temporary folder, made on first use
// (only the current user may enter it, and nothing that stands in the temporary folder already is
// ever reused) and removed with everything in it when the program ends. Two running copies never
// share it. Empty when it cannot be made.
std::filesystem::path ProgramTempFolder();

}  // namespace tb
