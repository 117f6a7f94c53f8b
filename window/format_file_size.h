#pragma once

#include <cstdint>
#include <string>

namespace tb {

// "1.5 KB", "1024 bytes", "2 GB": the size over the largest unit it strictly exceeds, rounded to
// two decimals (halves away from zero), with no leading zero (0 bytes reads " bytes") and no
// trailing zeros. The separator is UTF-8 text; the digits never depend on the C runtime's locale.
std::string FormatFileSize(std::int64_t size, const std::string& decimalSeparator = ".");

}  // namespace tb
