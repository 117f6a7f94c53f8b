#include "engine/source_kind.h"

#include <algorithm>
#include <array>

namespace tb {

bool RefersToOtherFiles(std::string_view start) {
  // Text lists may begin with a byte order mark and blank lines.
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  start.remove_prefix(std::min(start.size(), start.find_first_not_of(" \t\r\n")));
  // The encoder's concat list, HLS and other M3U playlists, and a session description, which
  // names network streams.
  static constexpr std::array<std::string_view, 4> kListStarts{"ffconcat", "#EXTM3U", "#EXTINF",
                                                               "v=0"};
  for (std::string_view list : kListStarts) {
    if (start.starts_with(list)) return true;
  }
  // XML manifests: DASH, and the composition playlists of IMF packages.
  if (start.starts_with("<")) {
    return start.find("<MPD") != std::string_view::npos ||
           start.find("CompositionPlaylist") != std::string_view::npos;
  }
  return false;
}

}  // namespace tb
