#include "platform/text_routines.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(TextBetween, FindsTheTextBetweenTheFirstStartMarkerAndTheNextEndMarker) {
  EXPECT_EQ(TextBetween("  Duration: 00:01:23.45, start: 0.000000, bitrate: 900 kb/s",
                        "Duration: ", ", "),
            "00:01:23.45");
  EXPECT_EQ(TextBetween("frame=1 time=00:00:05.00 bitrate=1", "time=", " bitrate="), "00:00:05.00");
  EXPECT_EQ(TextBetween("Duration: N/A, start: 0", "Duration: ", ", "), "N/A");
  EXPECT_EQ(TextBetween("no markers here", "time=", " bitrate="), "");
  EXPECT_EQ(TextBetween("time=00:00:05.00 and no end", "time=", " bitrate="), "");
}

TEST(TextBetween, AStartMarkerAtTheVeryBeginningLeavesTheWindowTooShort) {
  EXPECT_EQ(TextBetween("time=00:00:05.00 bitrate=1", "time=", " bitrate="), "");
  EXPECT_EQ(TextBetween("a time=00:00:05.00 bitrate=1", "time=", " bitrate="), "");
  EXPECT_EQ(TextBetween("ab time=00:00:05.00 bitrate=1", "time=", " bitrate="), "00:00:05.00");
}

TEST(LastLines, TakesTheNewestLinesNewestFirstButNeverTheFirstLine) {
  struct Case {
    const char* text;
    int count;
    const char* expected;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"one single long line", 3, ""},
      {"first\nsecond", 3, "second\r\n"},
      {"first\r\nsecond\rthird\nfourth\r\n", 2, "fourth\r\nthird\r\n"},
      {"a\nb\nc\nd\ne", 3, "e\r\nd\r\nc\r\n"},
      {"a\n\nb", 3, "b\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(LastLines(c.text, c.count), c.expected) << c.text;
  // A NUL ends the text.
  EXPECT_EQ(LastLines(std::string("first\nsecond\0hidden\nline", 24), 3), "second\r\n");
}

TEST(TimeTextToSeconds, ConvertsHoursMinutesAndWholeSeconds) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> seconds;
  };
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

TEST(CaseFolded, MakesTheCapitalsThatDrivesIgnoreSmall) {
  EXPECT_EQ(CaseFolded("Holiday ÄÖÜ ÀÞ ĀĹŊŹ ΑΩ ЖЁ.MKV"), "holiday äöü àþ āĺŋź αω жё.mkv");
  // Other characters stay as they are.
  EXPECT_EQ(CaseFolded("ß × ÷ 映画 ı ſ"), "ß × ÷ 映画 ı ſ");
}

TEST(ErrorBoxText, AddsAFullStopUnlessTheMessageEndsInOne) {
  EXPECT_EQ(ErrorBoxText("Cannot open file"), "Cannot open file.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("Really?"), "Really?.");
  EXPECT_EQ(ErrorBoxText("Stop!"), "Stop!");
}

}  // namespace
}  // namespace tb
