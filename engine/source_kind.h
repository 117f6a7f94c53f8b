#pragma once
// A video file holds its pictures itself. Some files that the encoder opens are lists of other
// files instead (concat lists, playlists, stream manifests): the encoder would open whatever they
// name, a pipe or a device that hangs it included, and not the file the user listed. They are
// told by what the encoder reads to tell a file's kind, and refused.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace tb {

// How much of a file's start the encoder reads, at most, to tell its kind (FFmpeg's probe: from
// 2 KiB, doubled until a kind is found, up to 1 MiB).
inline constexpr std::size_t kProbeBytes = 1 << 20;

// The file's start as far as the encoder may read it to tell its kind: up to kProbeBytes after an
// ID3v2 tag, which the encoder passes over, but not beyond the first NUL byte after the tag (the
// encoder reads its text formats as text up to there, and a binary file has one at once).
std::string ProbedStart(System& system, const std::filesystem::path& file);

// Whether a file that begins with these bytes is a list of other files rather than a video.
bool RefersToOtherFiles(std::string_view start);

}  // namespace tb
