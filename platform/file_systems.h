#pragma once
// What the program knows of file systems by their names: which one a mount table gives a device,
// and which of them hold files only up to a size of their own (the FAT family of USB sticks and
// memory cards).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// FAT stores a file's size in 32 bits.
inline constexpr std::uint64_t kLargestFatFile = 4294967295;

// The type of the file system mounted from the device major:minor, read from the text of a Linux
// mount table (/proc/self/mountinfo); empty when no line names that device.
std::string MountedFileSystemType(std::string_view mountInfo, unsigned major, unsigned minor);

// The largest file that a file system of this type holds, by the names Linux gives the FAT
// drivers ("vfat", "msdos", the FUSE driver "fuse.fusefat") or Windows gives the FAT family
// ("FAT32"); empty for every other type.
std::optional<std::uint64_t> LargestFileOf(std::string_view fileSystemType);

}  // namespace tb
