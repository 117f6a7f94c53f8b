#include "engine/drive_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/presets.h"

namespace tb {
namespace {

// The expected size (the length times the rates) and what the file really holds differ by the
// encoder's overshoot of its average rate and by the file's index: the share the drive check has
// always allowed, which bench/drive_fit_margin.sh measures at the lowered rates.
constexpr double kExpectedSizeMargin = 1.05;
// The lowest share of the preset's video rate that a fitted film keeps.
constexpr double kLowestShare = 0.6;
// The encoder takes its video rate in whole kbit/s.
constexpr std::uint64_t kRateStep = 1000;

}  // namespace

bool FitsDrive(double seconds, std::uint64_t bitsPerSecond, std::uint64_t largestFile) {
  return seconds * double(bitsPerSecond) / 8 * kExpectedSizeMargin <= double(largestFile);
}

std::uint64_t LowestFittedBitRate(int preset) {
  const auto rate = static_cast<std::uint64_t>(double(PresetVideoBitRate(preset)) * kLowestShare);
  return rate / kRateStep * kRateStep;
}

DriveFit FitToDrive(int preset, std::optional<double> seconds,
                    std::optional<std::uint64_t> largestFile) {
  const std::uint64_t video = PresetVideoBitRate(preset);
  DriveFit fit{video};
  if (!seconds || *seconds <= 0 || !largestFile ||
      FitsDrive(*seconds, PresetBitsPerSecond(preset), *largestFile)) {
    return fit;
  }
  // What the whole file may carry a second, less the sound, which keeps its rate.
  const double allowed = double(*largestFile) * 8 / (*seconds * kExpectedSizeMargin);
  const double sound = double(PresetBitsPerSecond(preset) - video);
  const double picture = std::max(allowed - sound, 0.0);
  fit.videoBitRate = static_cast<std::uint64_t>(std::floor(picture / kRateStep)) * kRateStep;
  fit.fitted = fit.videoBitRate >= LowestFittedBitRate(preset);
  fit.tooLong = !fit.fitted;
  return fit;
}

}  // namespace tb
