#include "engine/output_frame_rate.h"

#include <array>
#include <cmath>

namespace tb {
namespace {

// The usual rates, highest first.
constexpr std::array<FrameRate, 5> kUsualRates{
    {{30, 1}, {30000, 1001}, {25, 1}, {24, 1}, {24000, 1001}}};

// A constant-rate picture whose average comes out a little off its base rate (a last frame of
// another length, a few frames a phone dropped) still runs at its base rate.
constexpr double kSameRate = 0.01;
// A preset's rate is written as a decimal ("29.97"); the NTSC rate 30000/1001 lies just above it
// and is the very same for the level and the console.
constexpr double kNoHigherThan = 1.00001;
// Fewer frames a second than this would need a decoder buffer of more than one frame's worth at
// the peak rate, which the levels do not allow: such pictures are written at this rate.
constexpr FrameRate kLowestRate{1, 1};

bool AtMost(FrameRate rate, FrameRate limit) {
  return rate.Value() <= limit.Value() * kNoHigherThan;
}

// Whether the rate is a whole multiple of the other: every n-th frame kept, evenly.
bool IsMultipleOf(FrameRate rate, FrameRate other) {
  const std::int64_t numerator = rate.numerator * other.denominator;
  const std::int64_t denominator = rate.denominator * other.numerator;
  return denominator != 0 && numerator % denominator == 0;
}

}  // namespace

std::optional<FrameRate> SourceFrameRate(const SourceStream& picture) {
  const std::optional<FrameRate>& average = picture.averageRate;
  const std::optional<FrameRate>& base = picture.baseRate;
  if (!average || !base) return average ? average : base;
  if (std::abs(average->Value() - base->Value()) <= base->Value() * kSameRate) return base;
  return average;
}

std::optional<FrameRate> OutputFrameRate(const SourceStream* picture, FrameRate presetRate) {
  std::optional<FrameRate> rate = picture ? SourceFrameRate(*picture) : std::nullopt;
  if (!rate) return std::nullopt;
  if (rate->Value() < kLowestRate.Value()) rate = kLowestRate;
  if (AtMost(*rate, presetRate)) return rate;
  for (const FrameRate& usual : kUsualRates) {
    if (AtMost(usual, presetRate) && IsMultipleOf(*rate, usual)) return usual;
  }
  return std::nullopt;
}

}  // namespace tb
