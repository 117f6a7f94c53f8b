#pragma once
// Whether a file is a whole MP4, as an encoder leaves one that it finished: its top-level boxes
// follow one another to the file's very end, one of them the movie box ("moov") with the movie's
// duration, and one the media data ("mdat"). A file cut short (a killed encoder, a dying drive, a
// forged closing summary) fails the first, and an encoder that never got to its end writes no
// movie box. Only the boxes' headers and the movie header are read: no media is decoded.

#include <filesystem>
#include <optional>

#include "platform/system.h"

namespace tb {

struct Mp4Shape {
  bool whole = false;
  // The movie header's duration; empty where the file is not whole or does not tell it.
  std::optional<double> durationSeconds;
};

Mp4Shape ReadMp4Shape(System& system, const std::filesystem::path& file);

// Whether an output that lasts so long is the whole of a source that lasts so long: within a
// second, or within 1 % for a film longer than 100 seconds.
bool LastsAsLongAs(double outputSeconds, double sourceSeconds);

}  // namespace tb
