#pragma once

#include <string>

namespace tb::cli {

// The folder the window would show at start (settings/output_folder.h): the stored output folder
// when it still exists, else the user's videos folder, created when missing. Nothing is stored. A
// stored value that cannot be read is reported on standard error, and there is no folder.
std::string DefaultOutputFolder();

}  // namespace tb::cli
