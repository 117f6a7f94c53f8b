/*
 * Reads a printed rate into a fraction and writes a fraction back as text. The digits become a
 * numerator over a power of ten, and a rate with two decimals is tried as an NTSC rate before the
 * plain fraction is reduced.
 */
#include "engine/frame_rate.h"

#include <charconv>
#include <cmath>
#include <numeric>

namespace tb {
namespace {

// Digits only, no sign, and few enough of them.
std::optional<std::int64_t> Digits(std::string_view text) {
  // Twelve digits fit in 64 bits, so the conversion below cannot fail and its result needs no
  // test.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string FrameRate::Text() const {
  return denominator == 1 ? std::to_string(numerator)
                          : std::to_string(numerator) + "/" + std::to_string(denominator);
}

FrameRate ReducedFrameRate(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t common = std::gcd(numerator, denominator);
  // The divisor is 0 only when both numbers are; the default 0/1 then avoids dividing by zero.
  return common == 0 ? FrameRate{} : FrameRate{numerator / common, denominator / common};
}

std::optional<FrameRate> FrameRateFromText(std::string_view text) {
  std::int64_t scale = 1;
  if (text.ends_with('k')) {
    text.remove_suffix(1);
    scale = 1000;
  }
  const std::size_t dot = text.find('.');
  const auto whole = Digits(text.substr(0, dot));
  if (!whole) return std::nullopt;
  std::int64_t numerator = *whole;
  std::int64_t denominator = 1;
  if (dot != std::string_view::npos) {
    const std::string_view fraction = text.substr(dot + 1);
    const auto digits = Digits(fraction);
    if (!digits || fraction.size() > 6) return std::nullopt;
    // "12.50" grows to 1200/100 here, becomes 1250/100 with its decimals, and reduces to 25/2.
    for (std::size_t n = 0; n < fraction.size(); ++n) {
      numerator *= 10;
      denominator *= 10;
    }
    numerator += *digits;
  }
  numerator *= scale;
  if (numerator == 0) return std::nullopt;
  // The encoder prints a rate that is no whole number with two decimals, rounded: an NTSC rate
  // prints as its n × 1000/1001 does.
  if (denominator == 100 && numerator % 100 != 0) {
    // "23.98" gives 24.004, so 24 frames; 24000/1001 prints as 23.98 again, which confirms it.
    // "12.50" gives 13, which would print as 12.99, so it stays a plain decimal.
    const std::int64_t frames = std::llround(double(numerator) / 100 * 1.001);
    if (frames > 0 && std::llround(double(frames) * 100000 / 1001) == numerator) {
      return ReducedFrameRate(frames * 1000, 1001);
    }
  }
  return ReducedFrameRate(numerator, denominator);
}

}  // namespace tb
