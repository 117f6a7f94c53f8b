/*
 * Turns a byte count into a short text by picking the unit first and then trimming the number
 * printed with two decimals.
 */
#include "util/format_file_size.h"

#include <cmath>
#include <cstdio>

namespace tb {
namespace {

// The "#.##" picture: integer digits without a leading zero, up to two decimals without trailing
// zeros.
std::string TwoDecimalsAtMost(double value, char decimalSeparator) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
  std::string text = digits;
  const std::size_t dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string fraction = text.substr(dot + 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Only a lone zero is dropped; the zeros in "10" or "100" stay.
  if (whole == "0") whole.clear();
  // Zero leaves neither part, so the result is empty, without a sign or separator.
  if (whole.empty() && fraction.empty()) return {};
  std::string result = value < 0 ? "-" : "";
  result += whole;
  if (!fraction.empty()) result += decimalSeparator + fraction;
  return result;
}

}  // namespace

// 1536 bytes exceed 1024, give 1.50 and read "1.5 KB"; 1025 bytes round to 1.00 and read "1 KB".
// Negative sizes pass no threshold and read in bytes.
std::string FormatFileSize(std::int64_t size, char decimalSeparator) {
  constexpr std::int64_t kKilo = 1024;
  constexpr std::int64_t kMega = kKilo * 1024;
  constexpr std::int64_t kGiga = kMega * 1024;
  // Strict comparisons: exactly 1024 bytes still reads in bytes.
  if (size > kGiga) return TwoDecimalsAtMost(double(size) / kGiga, decimalSeparator) + " GB";
  if (size > kMega) return TwoDecimalsAtMost(double(size) / kMega, decimalSeparator) + " MB";
  if (size > kKilo) return TwoDecimalsAtMost(double(size) / kKilo, decimalSeparator) + " KB";
  return TwoDecimalsAtMost(double(size), decimalSeparator) + " bytes";
}

}  // namespace tb
