#pragma once
// Which files count as video files: the patterns of the Add dialog's one filter, which also decide
// what a drop or the command line adds.

#include <filesystem>
#include <string>
#include <vector>

namespace tb::window {

// The filter's name and its name patterns, in the dialog's order.
inline constexpr const char* kVideoFilesFilterName = "Video Files";
const std::vector<std::string>& VideoFilePatterns();

// Whether the file's name matches one of the patterns, letter case ignored, as the dialog's
// filter matches.
bool IsVideoFileName(const std::filesystem::path& file);

// The video files anywhere inside the folder, in path order (letter case ignored); links to
// folders are not followed, and a sub-folder that cannot be read is passed by.
std::vector<std::filesystem::path> VideoFilesInFolder(const std::filesystem::path& folder);

}  // namespace tb::window
