#include "engine/source_kind.h"

#include <algorithm>
#include <array>

#include "platform/text_routines.h"

namespace tb {
namespace {

constexpr std::size_t kFirstProbe = 2048;
constexpr std::size_t kId3HeaderBytes = 10;

// The length of the ID3v2 tag that the bytes begin with (its header, its size in four bytes of
// seven bits each, and its footer if it has one); 0 where they begin with none.
std::size_t Id3TagLength(std::string_view start) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(start[at]); };
  if (start.size() < kId3HeaderBytes || !start.starts_with("ID3") || byte(3) == 0xFF ||
      byte(4) == 0xFF) {
    return 0;
  }
  std::size_t size = 0;
  for (std::size_t at = 6; at < kId3HeaderBytes; ++at) {
    if (byte(at) & 0x80) return 0;
    size = (size << 7) | byte(at);
  }
  const bool footer = (byte(5) & 0x10) != 0;
  return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

// The text the encoder's probes look at: after the tag, up to the first NUL.
std::string_view ProbedText(std::string_view start) {
  const std::size_t tag = std::min(Id3TagLength(start), start.size());
  start.remove_prefix(tag);
  return start.substr(0, start.find('\0'));
}

}  // namespace

std::string ProbedStart(System& system, const std::filesystem::path& file) {
  // As the encoder does: a little at first, then twice as much, until the text has ended.
  std::string start = system.ReadFileStart(file, kFirstProbe);
  const std::size_t tag = Id3TagLength(start);
  for (std::size_t wanted = kFirstProbe; wanted < tag + kProbeBytes;) {
    if (start.size() < wanted) break;
    if (start.size() > tag && start.find('\0', tag) != std::string::npos) break;
    wanted = std::min(wanted * 2, tag + kProbeBytes);
    start = system.ReadFileStart(file, wanted);
  }
  return start;
}

bool RefersToOtherFiles(std::string_view start) {
  start = ProbedText(start);
  // The encoder looks for its XML manifests anywhere in that text, whatever the letter case:
  // DASH manifests, and the composition playlists of IMF packages.
  const std::string lower = AsciiLowerCase(start);
  if (lower.find("<mpd") != std::string::npos ||
      lower.find("<compositionplaylist") != std::string::npos) {
    return true;
  }
  // Text lists may begin with a byte order mark and blank lines.
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  start.remove_prefix(std::min(start.size(), start.find_first_not_of(" \t\r\n")));
  // The encoder's concat list, HLS and other M3U playlists, and a session description, which
  // names network streams.
  static constexpr std::array<std::string_view, 4> kListStarts{"ffconcat", "#EXTM3U", "#EXTINF",
                                                               "v=0"};
  return std::any_of(kListStarts.begin(), kListStarts.end(),
                     [&](std::string_view list) { return start.starts_with(list); });
}

}  // namespace tb
