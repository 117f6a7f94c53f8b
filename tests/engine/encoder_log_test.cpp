#include "engine/encoder_log.h"

#include <gtest/gtest.h>

#include "engine/encoder_log_scanner.h"
#include "engine/source_kind.h"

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

TEST(EncoderLogScanner, ANameIsTakenOutBeforeTheLinesAreSplitHoweverThePiecesFall) {
  // The name holds a line break, and a second line that would read as a message of its own.
  const std::string name = "/v/nl\n[error] Duration: 09:00:00, x: Invalid argument.mkv";
  const std::string log = "[info] Input #0, matroska,webm, from '" + name +
                          "':\n[info]   Duration: 00:00:03.00, start: 0.000000\n";
  for (std::size_t piece : {std::size_t(1), std::size_t(7), log.size()}) {
    SCOPED_TRACE(piece);
    EncoderLogScanner scanner({name});
    for (std::size_t at = 0; at < log.size(); at += piece) scanner.Feed(log.substr(at, piece));
    EXPECT_EQ(scanner.DurationText(), "00:00:03.00");
    EXPECT_EQ(scanner.Error(), "");
    EXPECT_EQ(scanner.FirstErrorLine(), "");
  }
}

TEST(EncoderLogScanner, ReadsLevelMarksTheClosingSummaryAndOutputFileErrors) {
  EncoderLogScanner scanner({"/out.part"});
  scanner.Feed(
      "[info]   Duration: 00:00:03.00, start: 0.000000\n"
      "[info] frame=   75 fps= 25 time=00:00:03.00 bitrate= 512.0kbits/s\r"
      "[mp4 @ 0x55d1] [warning] a warning\n"
      "[mp4 @ 0x55d1] [error] Error writing trailer of /out.part: Operation not permitted\n"
      "[fatal] Conversion failed!\n"
      "[info] video:187kB audio:47kB subtitle:0kB other streams:0kB global headers:0kB muxing "
      "overhead: unknown\n");
  EXPECT_EQ(scanner.FirstErrorLine(),
            "[mp4 @ 0x55d1] Error writing trailer of /out.part: Operation not permitted");
  EXPECT_EQ(scanner.Error(), "Operation not permitted");
  EXPECT_TRUE(scanner.SawSummary());
  EXPECT_TRUE(scanner.SawOutputFileError());
  EXPECT_EQ(scanner.DurationText(), "00:00:03.00");

  // Neither a line without a mark nor a file's tag tells anything of the kind.
  EncoderLogScanner other;
  other.Feed(
      "error: not marked\n[info]   Metadata:\n[info]     comment         : video:1kB audio:1kB "
      "muxing overhead: 0%\n[info]                     : Error closing file\n");
  EXPECT_EQ(other.FirstErrorLine(), "");
  EXPECT_FALSE(other.SawSummary());
  EXPECT_FALSE(other.SawOutputFileError());
}

TEST(RefersToOtherFiles, TellsListsOfFilesFromVideos) {
  const std::pair<std::string, bool> cases[] = {
      {"ffconcat version 1.0\nfile fifo\n", true},
      {"\xEF\xBB\xBF\n  #EXTM3U\n#EXT-X-TARGETDURATION:10\n", true},
      {"#EXTINF:10,\nclip.avi\n", true},
      {"<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\">", true},
      {"v=0\no=- 0 0 IN IP4 127.0.0.1\n", true},
      {std::string("\x1a\x45\xdf\xa3\x01\x00", 6), false},  // Matroska
      {std::string("\0\0\0\x20"
                   "ftypisom",
                   12),
       false},  // MP4
      {"RIFF\x10\0\0\0AVI LIST", false},
      {"", false},
  };
  for (const auto& [start, list] : cases) EXPECT_EQ(RefersToOtherFiles(start), list) << start;
}

}  // namespace
}  // namespace tb
