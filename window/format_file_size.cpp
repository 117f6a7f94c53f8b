#include "window/format_file_size.h"

#include <charconv>
#include <cmath>

namespace tb {
namespace {

template <class Integer>
std::string Digits(Integer value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// The "#.##" picture of a whole number: no digits at all for 0.
std::string WholeNumber(std::int64_t value) {
  return value == 0 ? std::string() : Digits(value);
}

// The "#.##" picture of a positive quotient: integer digits without a leading zero, up to two
// decimals without trailing zeros. A quotient of sizes is exact in hundredths as a double, so an
// exact half (1152 / 1024 = 1.125) rounds up, as a user reads "rounded to two places".
std::string TwoDecimalsAtMost(double value, const std::string& decimalSeparator) {
  const auto hundredths = static_cast<std::uint64_t>(std::round(value * 100));
  std::string text = hundredths >= 100 ? Digits(hundredths / 100) : std::string();
  std::uint64_t fraction = hundredths % 100;
  if (fraction == 0) return text;
  std::string decimals = Digits(fraction / 10) + Digits(fraction % 10);
  if (decimals.back() == '0') decimals.pop_back();
  return text + decimalSeparator + decimals;
}

}  // namespace

std::string FormatFileSize(std::int64_t size, const std::string& decimalSeparator) {
  constexpr std::int64_t kKilo = 1024;
  constexpr std::int64_t kMega = kKilo * 1024;
  constexpr std::int64_t kGiga = kMega * 1024;
  // Strict comparisons: exactly 1024 bytes still reads in bytes.
  if (size > kGiga) return TwoDecimalsAtMost(double(size) / kGiga, decimalSeparator) + " GB";
  if (size > kMega) return TwoDecimalsAtMost(double(size) / kMega, decimalSeparator) + " MB";
  if (size > kKilo) return TwoDecimalsAtMost(double(size) / kKilo, decimalSeparator) + " KB";
  // Whole bytes, and every negative size (-1 for a file that has vanished), have no decimals.
  return WholeNumber(size) + " bytes";
}

}  // namespace tb
