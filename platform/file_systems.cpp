/*
 * Finds the type of the file system mounted from a device and tells whether that type limits the
 * size of a file. The first step scans mount table text for the device's major and minor numbers
 * and returns the type's name; the second looks such a name up among the FAT variants. An empty
 * name from the first matches none of them, so an unknown device yields no limit.
 */
#include "platform/file_systems.h"

#include <array>
#include <charconv>
#include <vector>

#include "platform/text_routines.h"

namespace tb {
namespace {

// Splits at runs of spaces, so no field is empty. The fields are views into the line and live only
// as long as its text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
  return fields;
}

bool IsDevice(std::string_view field, unsigned major, unsigned minor) {
  const std::size_t colon = field.find(':');
  if (colon == std::string_view::npos) return false;
  unsigned readMajor = 0;
  unsigned readMinor = 0;
  const auto [majorEnd, majorError] =
      std::from_chars(field.data(), field.data() + colon, readMajor);
  const auto [minorEnd, minorError] =
      std::from_chars(field.data() + colon + 1, field.data() + field.size(), readMinor);
  // Both numbers must use up their whole part: "8:17" does not match 8:1, nor does "8:1x".
  return majorError == std::errc() && minorError == std::errc() &&
         majorEnd == field.data() + colon && minorEnd == field.data() + field.size() &&
         readMajor == major && readMinor == minor;
}

}  // namespace

std::string MountedFileSystemType(std::string_view mountInfo, unsigned major, unsigned minor) {
  // Each line: id, parent id, major:minor, root, mount point, options, optional fields ended by
  // "-", then the type.
  while (!mountInfo.empty()) {
    const std::size_t end = mountInfo.find('\n');
    const std::vector<std::string_view> fields = Fields(mountInfo.substr(0, end));
    mountInfo.remove_prefix(end == std::string_view::npos ? mountInfo.size() : end + 1);
    if (fields.size() < 3 || !IsDevice(fields[2], major, minor)) continue;
    // Six fixed fields come first, so "-" can stand at index 6 at the earliest. In "25 1 8:2 / /
    // rw shared:1 - ext4" it is at 7 and the type at 8. A matching line without it is passed over.
    for (std::size_t at = 6; at + 1 < fields.size(); ++at) {
      if (fields[at] == "-") return std::string(fields[at + 1]);
    }
  }
  return {};
}

std::optional<std::uint64_t> LargestFileOf(std::string_view fileSystemType) {
  // By name, not by a part of it: "exfat" holds files of any size.
  static constexpr std::array<std::string_view, 9> kFat{
      "VFAT", "MSDOS", "UMSDOS", "FAT", "FAT12", "FAT16", "FAT32", "FUSE.FUSEFAT", "FUSE.VFAT"};
  const std::string name = AsciiUpperCase(fileSystemType);
  for (std::string_view fat : kFat) {
    if (name == fat) return kLargestFatFile;
  }
  return std::nullopt;
}

}  // namespace tb
