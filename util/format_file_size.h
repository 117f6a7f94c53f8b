#pragma once

#include <cstdint>
#include <string>

namespace tb {

// "1.5 KB", "1024 bytes", "2 GB": the size over the largest unit it strictly exceeds, rounded to
// two decimals, with no leading zero (0 bytes reads " bytes") and no trailing zeros.
std::string FormatFileSize(std::int64_t size, char decimalSeparator = '.');

}  // namespace tb
