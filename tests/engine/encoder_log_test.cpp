#include "engine/encoder_log.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(FindEncoderError, ReturnsTheTextOfTheFirstMatchingRowOfTheTable) {
  struct Case {
    const char* log;
    const char* error;
  };
  const Case cases[] = {
      {"in.avi: No such file or directory", "No such file or directory"},
      {"x: could not find codec parameters", "Could not find codec parameters"},
      {"Could not find codec parameters for stream 0",
       "Could not find codec parameters for stream"},
      {"[x] : unspecified frame size", "Unspecified frame size"},
      {"in.avi: Invalid data found when processing input",
       "Invalid data found when processing input"},
      {"Error while opening encoder for output stream #0:0",
       "Error while opening encoder for output stream"},
      {"Could not find input stream matching output stream #0:1",
       "Could not find input stream matching output stream"},
      {"out.mp4: Invalid argument", "Invalid argument"},
      {"x: audio conversion failed", "Audio conversion failed"},
      {"Could not write header for output file #0", "Could not write header for output file"},
      {"out.mp4: Operation not permitted", "Operation not permitted"},
      {"Invalid frame size", "Invalid frame size"},
      {"Unknown encoder 'libvo_aacenc'", "Unknown encoder"},
      {"Stream map '0:a:0' matches no streams.", "Stream map '0:a:0' matches no streams"},
      {"Stream map '0:v:0' matches no streams.", "Stream map '0:v:0' matches no streams"},
      {"Stream map '0:1' matches no streams.", ""},
      // The table's order wins over the log's order.
      {"Unknown encoder 'x'\nout.mp4: Invalid argument", "Invalid argument"},
      {"out.mp4: Invalid argument\nUnknown encoder 'x'", "Invalid argument"},
      // Patterns are case-sensitive and need their colon and blank.
      {"could not find codec parameters", ""},
      {"unknown encoder", ""},
      {"frame= 25 fps= 25 time=00:00:01.00 bitrate= 512.0kbits/s", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FindEncoderError(c.log), c.error) << c.log;
}

TEST(NormalizeErrorText, DropsColonBlanksAndCapitalisesAnAsciiFirstLetter) {
  EXPECT_EQ(NormalizeErrorText(": audio conversion failed"), "Audio conversion failed");
  EXPECT_EQ(NormalizeErrorText("Stream map '0:a:0' matches no streams"),
            "Stream map '0:a:0' matches no streams");
  EXPECT_EQ(NormalizeErrorText("a: b: c"), "Abc");
  EXPECT_EQ(NormalizeErrorText("über"), "über");
}

TEST(ExtractProgressTime, TakesTheNewestLinesTimeUpToTheFirstBitrateAfterIt) {
  // The newest line stands first; here it is only half written.
  const std::string lines =
      "frame= 90 q=28.0 size= 1024kB time=00:01:2\r\n"
      "frame= 75 fps= 25 q=28.0 size= 768kB time=00:00:03.00 bitrate= 512.0kbits/s\r\n";
  EXPECT_EQ(ExtractProgressTime(lines),
            "00:01:2\r\nframe= 75 fps= 25 q=28.0 size= 768kB time=00:00:03.00");
}

}  // namespace
}  // namespace tb
