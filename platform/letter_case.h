#pragma once
// Names as the drives that ignore letter case compare them (FAT, exFAT, NTFS): two names that such
// a drive holds as one file get one key.

#include <string>
#include <string_view>

namespace tb::platform {

// A key for the UTF-8 text that is equal for any two texts that a drive ignoring letter case takes
// for one name, in every script: "Ένα" and "ένα", "Ấm" and "ấm", "Ⅻ" and "ⅻ". It may also equate
// a few that such a drive keeps apart ("ß" and "ss"); that only costs an output a number in its
// name. Bytes that are not UTF-8 stay as they are.
std::string CaseBlindKey(std::string_view text);

}  // namespace tb::platform
