#pragma once
// Names that the consoles' drives take. Outputs are meant for FAT32 and exFAT drives, which
// refuse some characters in a name and hold names of at most 255 UTF-16 units; most other file
// systems hold names of at most 255 bytes. A name made here is one that all of them take, so that
// no conversion learns only at its end, from a refused rename, that its name cannot be.

#include <cstddef>
#include <string>
#include <string_view>

namespace tb {

// The longest name, in UTF-16 units (FAT32, exFAT, NTFS) and in bytes (ext4, XFS, and most
// others), that the drives take.
inline constexpr std::size_t kLongestName = 255;

// The UTF-8 text with each character that FAT32 or exFAT refuse in a name (the control
// characters and " * / : < > ? \ |) and each byte that is not part of UTF-8 turned into "_".
std::string WithCharactersDrivesTake(std::string_view text);

// The stem followed by the ending (the ending kept whole), the stem cut between two characters
// where the whole would be longer than kLongestName UTF-16 units or bytes, and the dots and
// blanks at its end dropped, as those drives drop them.
std::string FittedName(std::string_view stem, std::string_view ending);

}  // namespace tb
