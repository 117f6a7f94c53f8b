#include "engine/encoder_version.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(EncoderVersion, TellsAnFFmpegBefore41ByItsVersionLine) {
  struct Case {
    const char* output;  // what "ffmpeg -version" writes, its first lines
    bool tooOld;
  };
  const Case cases[] = {
      {"ffmpeg version 4.0.2 Copyright (c) 2000-2018 the FFmpeg developers\n", true},
      {"ffmpeg version 3.4.8-0ubuntu0.2 Copyright (c) 2000-2020 the FFmpeg developers\n", true},
      {"ffmpeg version n2.8.17 Copyright (c) 2000-2020 the FFmpeg developers\r\n", true},
      {"ffmpeg version 4.1 Copyright (c) 2000-2018 the FFmpeg developers\n", false},
      {"ffmpeg version n4.1.4 Copyright (c) 2000-2019 the FFmpeg developers\n", false},
      {"ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers\n", false},
      {"ffmpeg version 7.1.5 Copyright (c) 2000-2025 the FFmpeg developers\n", false},
      {"ffmpeg version 10.0 Copyright (c) 2000-2030 the FFmpeg developers\n", false},
      // Builds of the development tree: their libavutil tells (56.22 came with 4.1). The
      // Windows build's encoder is one of them.
      {"ffmpeg version N-92722-gf22fcd4483 Copyright (c) 2000-2018 the FFmpeg developers\n"
       "  built with gcc 8.2.1 (GCC) 20181201\n"
       "libavutil      56. 24.101 / 56. 24.101\n",
       false},
      {"ffmpeg version N-89882-g4dbae00bac Copyright (c) 2000-2018 the FFmpeg developers\n"
       "libavutil      56.  7.100 / 56.  7.100\n",
       true},
      // Nothing that tells: the encoder's own words will.
      {"ffmpeg version git-2024 Copyright\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PredatesFFmpeg41(c.output), c.tooOld) << c.output;
  EXPECT_EQ(EncoderVersionLine("ffmpeg version 4.0.2 Copyright\r\nbuilt with gcc\n"),
            "ffmpeg version 4.0.2 Copyright");
}

}  // namespace
}  // namespace tb
