#pragma once
// What a source holds, as the encoder tells it when it opens the source: its block in the log
// ("Input #0, ... from 'NAME':", the container's tags and duration, then a line for each stream
// with the stream's own tags below it). Read from the encoder's own text only: the echoed file
// names are taken out before the log is split into lines, a tag's value is only ever a tag's
// value, and a block whose shape a file's text has broken (a tag's name may hold a line break,
// which the encoder prints as it is) is not trusted at all.
//
// The encoder writes its message lines with a level mark ("[info] "), as it does when run with
// "-loglevel level+info"; a line without one continues the line before it (a tag's value that
// holds a line break).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frame_rate.h"

namespace tb {

enum class StreamKind { Video, Audio, Subtitle, Data, Attachment, Unknown };

// The marks that a source puts on its streams, as the encoder prints them after a stream's line.
enum class StreamMark : std::uint32_t {
  Default = 1u << 0,
  Dub = 1u << 1,
  Original = 1u << 2,
  // A commentary.
  Comment = 1u << 3,
  Lyrics = 1u << 4,
  Karaoke = 1u << 5,
  Forced = 1u << 6,
  HearingImpaired = 1u << 7,
  VisualImpaired = 1u << 8,
  CleanEffects = 1u << 9,
  AttachedPicture = 1u << 10,
  TimedThumbnails = 1u << 11,
  NonDiegetic = 1u << 12,
  Captions = 1u << 13,
  Descriptions = 1u << 14,
  Metadata = 1u << 15,
  Dependent = 1u << 16,
  StillImage = 1u << 17,
  Multilayer = 1u << 18,
};

// Tags in the order the encoder lists them: a name and its value (a value's line breaks kept).
using SourceTags = std::vector<std::pair<std::string, std::string>>;

// The value of the tag of that name (letter case aside, as the encoder looks tags up); empty when
// there is none.
std::string TagValue(const SourceTags& tags, std::string_view name);

struct SourceStream {
  // Its number in the source: what a map names ("0:3").
  int index = 0;
  StreamKind kind = StreamKind::Unknown;
  // The encoder's name for its codec: "h264", "aac", "subrip", "ttf"; "none" where it has none.
  std::string codec;
  // Its language as the source names it ("eng"); empty where it names none.
  std::string language;
  std::uint32_t marks = 0;
  SourceTags tags;
  // For a picture: its average rate ("fps") and the rate its timestamps are based on ("tbr"),
  // where the encoder tells them. A constant-rate stream has both alike.
  std::optional<FrameRate> averageRate;
  std::optional<FrameRate> baseRate;

  bool Has(StreamMark mark) const { return (marks & static_cast<std::uint32_t>(mark)) != 0; }
  // Its "title" tag; an attachment's "filename".
  std::string Title() const { return TagValue(tags, "title"); }
};

struct SourceStreams {
  // The encoder's number for the input ("Input #2").
  int input = 0;
  // In milliseconds; none where the encoder has none ("N/A").
  std::optional<std::int64_t> duration;
  SourceTags tags;
  // In the source's order.
  std::vector<SourceStream> streams;
  // The block had the shape the encoder gives it: one duration before the first stream, each
  // stream's line where it belongs, every tag whole. Nothing of an untrusted block should be
  // relied on (a file's text can write lines that look like the encoder's).
  bool trusted = false;

  // The source's own "title" tag; empty when it has none.
  std::string Title() const { return TagValue(tags, "title"); }
  // The first stream of that kind (the one a conversion takes), or none.
  const SourceStream* First(StreamKind kind) const;
  // The duration in whole seconds, the fraction dropped.
  std::optional<std::int32_t> DurationSeconds() const;
};

// Every input's block in the log, in the order of the inputs ("Input #0", "Input #1", ...); the
// encoder stops at the first input it cannot open, which has no block. The log is the encoder's
// whole text, as UTF-8; for each input it was given, in order, the texts under which it may echo
// that input's file name. A block counts only under the heading that names its own input's file.
std::vector<SourceStreams> ReadSourceStreams(
    std::string_view log, const std::vector<std::vector<std::string>>& inputNames);

}  // namespace tb
