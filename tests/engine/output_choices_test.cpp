// What a row keeps of its source: the frame rate the output is written at, and the video rate
// that fits a FAT drive.

#include <gtest/gtest.h>

#include "engine/drive_fit.h"
#include "engine/output_frame_rate.h"
#include "engine/presets.h"

namespace tb {
namespace {

constexpr FrameRate kFilm{24000, 1001};
constexpr FrameRate kNtsc{30000, 1001};
constexpr FrameRate kNtscFields{60000, 1001};

SourceStream Picture(std::optional<FrameRate> average, std::optional<FrameRate> base) {
  SourceStream picture;
  picture.kind = StreamKind::Video;
  picture.averageRate = average;
  picture.baseRate = base;
  return picture;
}

std::string Text(const std::optional<FrameRate>& rate) {
  return rate ? rate->Text() : "the preset's";
}

TEST(OutputFrameRate, KeepsTheSourcesRateUpToThePresetsAndAboveItEveryNthFrame) {
  struct Case {
    std::optional<FrameRate> average;
    std::optional<FrameRate> base;
    // For the presets at 30.01 (PS3 HD), 29.97 (NTSC, PSP, Vita) and 25 (PAL).
    const char* hd;
    const char* ntsc;
    const char* pal;
  };
  const Case cases[] = {
      {kFilm, kFilm, "24000/1001", "24000/1001", "24000/1001"},
      {FrameRate{24}, FrameRate{24}, "24", "24", "24"},
      {FrameRate{25}, FrameRate{25}, "25", "25", "25"},
      {kNtsc, kNtsc, "30000/1001", "30000/1001", "the preset's"},
      {FrameRate{30}, FrameRate{30}, "30", "the preset's", "the preset's"},
      {FrameRate{50}, FrameRate{50}, "25", "25", "25"},
      {kNtscFields, kNtscFields, "30000/1001", "30000/1001", "the preset's"},
      {FrameRate{60}, FrameRate{60}, "30", "the preset's", "the preset's"},
      {FrameRate{48}, FrameRate{48}, "24", "24", "24"},
      {FrameRate{120}, FrameRate{120}, "30", "24", "24"},
      {FrameRate{25, 2}, FrameRate{25, 2}, "25/2", "25/2", "25/2"},
      // A phone's variable rate: its average, made constant, within the same limit.
      {FrameRate{2593, 100}, FrameRate{30}, "2593/100", "2593/100", "the preset's"},
      // A constant rate whose average comes out a little off.
      {FrameRate{2499, 100}, FrameRate{25}, "25", "25", "25"},
      // An interlaced picture that FFmpeg 4.1 tells at its field rate too.
      {FrameRate{25}, FrameRate{50}, "25", "25", "25"},
      {std::nullopt, FrameRate{25}, "25", "25", "25"},
      {FrameRate{25}, std::nullopt, "25", "25", "25"},
      // A slide show: no fewer than a frame a second, which the levels' buffers need.
      {FrameRate{1, 10}, FrameRate{1, 10}, "1", "1", "1"},
      {std::nullopt, std::nullopt, "the preset's", "the preset's", "the preset's"},
  };
  for (const Case& c : cases) {
    const SourceStream picture = Picture(c.average, c.base);
    SCOPED_TRACE(Text(c.average) + " fps, " + Text(c.base) + " tbr");
    EXPECT_EQ(Text(OutputFrameRate(&picture, PresetFrameRate(0))), c.hd);
    EXPECT_EQ(Text(OutputFrameRate(&picture, PresetFrameRate(1))), c.hd);
    EXPECT_EQ(Text(OutputFrameRate(&picture, PresetFrameRate(2))), c.pal);
    for (int ntsc : {3, 4, 5})
      EXPECT_EQ(Text(OutputFrameRate(&picture, PresetFrameRate(ntsc))), c.ntsc);
  }
  EXPECT_EQ(OutputFrameRate(nullptr, PresetFrameRate(0)), std::nullopt);
}

// Two hours at PS3 1080p's 5.32 Mbit/s are about 4.8 GB.
TEST(DriveFit, LowersTheVideoRateToTheHighestThatFitsDownToTheLowestThePresetAllows) {
  constexpr std::uint64_t kFat = 4294967295;
  for (int preset = 0; preset < kPresetCount; ++preset) {
    SCOPED_TRACE("preset " + std::to_string(preset));
    const std::uint64_t video = PresetVideoBitRate(preset);
    const std::uint64_t sound = PresetBitsPerSecond(preset) - video;
    EXPECT_EQ(LowestFittedBitRate(preset), video * 6 / 10);
    for (double hours : {0.5, 1.5, 2.0, 3.0, 4.0, 8.0, 12.0, 30.0}) {
      SCOPED_TRACE(std::to_string(hours) + " hours");
      const double seconds = hours * 3600;
      const DriveFit fit = FitToDrive(preset, seconds, kFat);
      if (FitsDrive(seconds, video + sound, kFat)) {
        EXPECT_EQ(fit.videoBitRate, video);
        EXPECT_FALSE(fit.fitted || fit.tooLong);
        continue;
      }
      // The highest whole kbit/s that fits (where the sound alone does not, none).
      EXPECT_LT(fit.videoBitRate, video);
      EXPECT_EQ(fit.videoBitRate % 1000, 0u);
      EXPECT_EQ(FitsDrive(seconds, fit.videoBitRate + sound, kFat), FitsDrive(seconds, sound, kFat))
          << fit.videoBitRate;
      EXPECT_FALSE(FitsDrive(seconds, fit.videoBitRate + 1000 + sound, kFat));
      EXPECT_EQ(fit.tooLong, fit.videoBitRate < LowestFittedBitRate(preset));
      EXPECT_EQ(fit.fitted, !fit.tooLong);
    }
    // No limit, or no length known: the preset's own rate.
    EXPECT_EQ(FitToDrive(preset, 30 * 3600, std::nullopt).videoBitRate, video);
    EXPECT_EQ(FitToDrive(preset, std::nullopt, kFat).videoBitRate, video);
  }
  EXPECT_TRUE(FitToDrive(0, 2 * 3600, kFat).fitted);
  EXPECT_TRUE(FitToDrive(0, 4 * 3600, kFat).tooLong);
}

}  // namespace
}  // namespace tb
