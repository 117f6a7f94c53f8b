#pragma once
// The rate an output is written at. The source's own, where it is no higher than the preset's
// (the rate the preset's H.264 level is declared for, so that level holds whatever is kept): no
// frame repeated or dropped, no judder. A higher one gives way to the highest of the usual rates
// (23.976, 24, 25, 29.97, 30) within the preset's that it is a whole multiple of (50 to 25, 59.94
// to 29.97), so that every second, third... frame is kept evenly; where none is, the preset's
// own. A source of variable rate (a phone's) is written at a constant one, its average, by the
// same rule.

#include <optional>

#include "engine/frame_rate.h"
#include "engine/source_streams.h"

namespace tb {

// The rate for a source's picture, as the encoder told it; none where the preset's own rate is
// the one (the picture's rates are unknown, or no usual rate fits).
std::optional<FrameRate> OutputFrameRate(const SourceStream* picture, FrameRate presetRate);

// The rate the picture runs at, as far as its rates tell: its base rate where its average is
// that rate (a constant-rate picture, or nearly so), else its average (a variable rate).
std::optional<FrameRate> SourceFrameRate(const SourceStream& picture);

}  // namespace tb
