#pragma once
// Frame rates as fractions, as the encoder prints them and takes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// A rate in frames a second: numerator / denominator, kept in lowest terms.
struct FrameRate {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;

  double Value() const { return double(numerator) / double(denominator); }
  // "25", "24000/1001": as the encoder takes it in an argument.
  std::string Text() const;
  friend bool operator==(const FrameRate&, const FrameRate&) = default;
};

FrameRate ReducedFrameRate(std::int64_t numerator, std::int64_t denominator);

// The rate that the encoder's text for it stands for: "25", "12.50", "0.0100", "90k"; a text that
// the encoder prints for an NTSC rate (n × 1000/1001: "23.98", "29.97", "59.94") as that rate.
// Empty for a text that is no rate, and for a rate of 0.
std::optional<FrameRate> FrameRateFromText(std::string_view text);

}  // namespace tb
