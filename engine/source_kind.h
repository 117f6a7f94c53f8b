#pragma once
// A video file holds its pictures itself. Some files that the encoder opens are lists of other
// files instead (concat lists, playlists, stream manifests): the encoder would open whatever they
// name, a pipe or a device that hangs it included, and not the file the user listed. They are
// told by how they begin, and refused.

#include <cstddef>
#include <string_view>

namespace tb {

// How much of a file's start RefersToOtherFiles needs.
inline constexpr std::size_t kSourceStartBytes = 4096;

// Whether a file that begins with these bytes is a list of other files rather than a video.
bool RefersToOtherFiles(std::string_view start);

}  // namespace tb
