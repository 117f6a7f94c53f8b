#pragma once

#include <string>

namespace tb::cli {

// The stored output folder when it still exists, else the user's videos folder, created when
// missing: the folder the window would show at start. Nothing is stored.
std::string DefaultOutputFolder();

}  // namespace tb::cli
