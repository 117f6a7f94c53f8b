#pragma once
// How the system compares path texts.

#include <string>

namespace tb::platform {

// A key for a path text that is equal for exactly the texts that the system takes for the same
// entry: letter case ignored on Windows (as its file systems do), exact elsewhere. Whole texts
// only.
std::string PathTextKey(const std::string& text);

}  // namespace tb::platform
