#pragma once
// Which FFmpeg the encoder is, as its "-version" output tells: the engine drives FFmpeg 4.1 and
// later, and tells an older one by its version line rather than by the failure it would give.

#include <string>
#include <string_view>

namespace tb {

// What the encoder is asked to tell its version.
inline constexpr std::string_view kEncoderVersionArgument = "-version";

// The first line of that output ("ffmpeg version 4.0.2 Copyright (c) 2000-2018 ..."), without
// its line end.
std::string EncoderVersionLine(std::string_view versionOutput);

// Whether the encoder whose "-version" output this is comes before FFmpeg 4.1. A release names
// its version on the first line ("4.0.2", "n4.0.2", "4.0.2-0+deb10u1"); a build of FFmpeg's
// development tree ("N-92722-gf22fcd4483") is told by its libavutil, whose 56.22 came with 4.1.
// An output that tells neither is not taken as too old: the encoder's own words tell then.
bool PredatesFFmpeg41(std::string_view versionOutput);

}  // namespace tb
