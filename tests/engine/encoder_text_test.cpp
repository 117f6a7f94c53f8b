/*
 * Tables of time texts pin down two parsers that drop fractions and answer nullopt for malformed
 * text; they differ on empty text, which is 0 seconds to TimeTextToSeconds and nullopt to
 * EncoderTimeSeconds.
 */
#include "engine/encoder_text.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(TimeTextToSeconds, ConvertsHoursMinutesAndWholeSeconds) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> seconds;
  };
  // What follows a line break doesn't count, so "00:01:2" before one is 60 + 2 = 62. 999999 hours
  // would be 3,599,996,400 seconds, more than an int32 holds, hence nullopt.
  const Case cases[] = {
      {"", 0},
      {"01:02:03", 3723},
      {"00:01:23", 83},
      {"00:00:59.99", 59},
      {"00:00:05\r\nframe= 75 fps= 25", 5},
      {" 00 : 01 : 02 ", 62},
      {"00:01:2\r\nframe= 75 fps= 25 q=28", 62},
      {"00:0\r\nframe= 75 fps= 25 q=28", std::nullopt},
      {"N/A", std::nullopt},
      {"12:34", std::nullopt},
      {"00::05", std::nullopt},
      {"aa:bb:cc", std::nullopt},
      {"999999:00:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeTextToSeconds(c.text), c.seconds) << c.text;
}

TEST(EncoderTimeSeconds, ReadsTheWholeSecondsOfATimeAndNothingOfAnEmptyOne) {
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"01:02:03.45", 3723}, {"00:00:59.99", 59},   {"N/A", std::nullopt},
      {"", std::nullopt},    {".45", std::nullopt}, {"00:01", std::nullopt},
  };
  for (const auto& [time, seconds] : cases) EXPECT_EQ(EncoderTimeSeconds(time), seconds) << time;
}

}  // namespace
}  // namespace tb
