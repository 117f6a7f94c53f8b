#include "engine/encoder_messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/encoder_log_scanner.h"
#include "engine/source_kind.h"

namespace tb {
namespace {

TEST(EncoderLogScanner, FindsTheTextOfTheFirstMatchingRowOfTheErrorTable) {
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
      {"Error while opening encoder for output stream #0:0", "Error while opening encoder"},
      {"Could not find input stream matching output stream #0:1",
       "Could not find input stream matching output stream"},
      {"out.mp4: Invalid argument", "Invalid argument"},
      {"x: audio conversion failed", "Audio conversion failed"},
      {"Could not write header for output file #0", "Could not write header"},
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
  for (const Case& c : cases) {
    EncoderLogScanner scanner;
    scanner.Feed(c.log);
    scanner.Finish();
    EXPECT_EQ(scanner.Error(), c.error) << c.log;
  }
}

TEST(NormalizeErrorText, DropsColonBlanksAndCapitalisesAnAsciiFirstLetter) {
  EXPECT_EQ(NormalizeErrorText(": audio conversion failed"), "Audio conversion failed");
  EXPECT_EQ(NormalizeErrorText("Stream map '0:a:0' matches no streams"),
            "Stream map '0:a:0' matches no streams");
  EXPECT_EQ(NormalizeErrorText("a: b: c"), "Abc");
  EXPECT_EQ(NormalizeErrorText("über"), "über");
}

TEST(CauseIn, ReadsWhatTheEncodersOrTheSystemsWordsTellTheFirstCauseWinning) {
  struct Case {
    const char* words;
    FailureCause cause;
  };
  const Case cases[] = {
      {"Stream map '0:v:0' matches no streams", FailureCause::NoPicture},
      {"av_interleaved_write_frame(): No space left on device", FailureCause::DriveFull},
      {"There is not enough space on the disk.", FailureCause::DriveFull},
      {"[error] av_interleaved_write_frame(): File too large", FailureCause::FileTooLarge},
      {"/v/x.avi: Permission denied", FailureCause::AccessRefused},
      {"Access is denied.", FailureCause::AccessRefused},
      {"out.mp4: Operation not permitted", FailureCause::AccessRefused},
      {"Read-only file system", FailureCause::AccessRefused},
      {"/v/x.avi: Invalid data found when processing input", FailureCause::DamagedSource},
      {"Could not find codec parameters for stream 0", FailureCause::DamagedSource},
      {"x: could not find codec parameters", FailureCause::DamagedSource},
      {"moov atom not found", FailureCause::DamagedSource},
      {"[x] : unspecified frame size", FailureCause::DamagedSource},
      {"Unknown encoder 'libx264'", FailureCause::EncoderLacksCodec},
      {"Error while opening encoder for output stream #0:0", FailureCause::EncoderRefusedSettings},
      {"Segmentation fault", FailureCause::Unknown},
      {"", FailureCause::Unknown},
      // Case-sensitive.
      {"no space left on device", FailureCause::Unknown},
      // Where the words tell two causes, the one listed first wins, wherever it stands.
      {"No space left on device\nStream map '0:v:0' matches no streams", FailureCause::NoPicture},
      {"Unknown encoder 'x'\nPermission denied", FailureCause::AccessRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(CauseIn(c.words), c.cause) << c.words;
  EXPECT_TRUE(Mentions("x: File too large", FailureCause::FileTooLarge));
  EXPECT_FALSE(
      Mentions("Stream map '0:v:0' matches no streams\nFile too large", FailureCause::DriveFull));
}

TEST(EncoderLogScanner, ReadsTheDuration) {
  struct Case {
    const char* log;
    const char* text;
    std::optional<std::int32_t> seconds;
  };
  const Case cases[] = {
      {"  Duration: 00:01:23.45, start: 0.000000, bitrate: 900 kb/s\n", "00:01:23.45", 83},
      {"[info]   Duration: 02:00:00.00, start: 0.000000\n", "02:00:00.00", 7200},
      {"  Duration: N/A, start: 0\n", "N/A", std::nullopt},
      {"  Duration: .50, start: 0\n", ".50", std::nullopt},
      // Until its end marker has come, there is no duration yet.
      {"  Duration: 00:00:03.00 and no end\n", "", std::nullopt},
      {"no markers here\n", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EncoderLogScanner scanner;
    scanner.Feed(c.log);
    EXPECT_EQ(scanner.DurationText(), c.text) << c.log;
    EXPECT_EQ(scanner.DurationSeconds(), c.seconds) << c.log;
  }
}

// The position is what the newest progress report tells, whatever ends its line, and however the
// log's pieces fall.
TEST(EncoderLogScanner, TakesThePositionFromTheNewestProgressLine) {
  const std::string line75 =
      "[info] frame=   75 fps= 25 q=28.0 size=  768kB time=00:00:03.00 bitrate= 512.0kbits/s "
      "speed=1.00x    ";
  struct Case {
    std::string log;
    std::optional<std::int32_t> seconds;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"no markers here\n", std::nullopt},
      {"frame=1 time=00:00:05.00 bitrate=1\n", 5},
      {line75 + "\r", 3},
      {line75 + "\n", 3},
      {line75 + "\r\n", 3},
      {"frame=    1 time=00:00:01.00 bitrate= 1\rframe=    2 time=00:00:02.50 bitrate= 1\r", 2},
      {"frame= 1 time=01:02:03.45 bitrate= 1\r", 3723},
      {"frame= 1 time=27:46:40.00 bitrate= 1\r", 100000},
      // A newer report without a time leaves no position, not the older one.
      {line75 + "\rframe=    0 fps=0.0 q=0.0 size=       0kB time=N/A bitrate=N/A speed=N/A\r",
       std::nullopt},
      // Other lines after it: a warning keeps the position, the closing summary and the
      // statistics after it end it.
      {line75 + "\r[warning] a warning\n", 3},
      {line75 + "\n[info] video:1kB audio:1kB muxing overhead: 0%\n[libx264 @ 0x1] [info] frame "
                "I:1\n",
       3},
      {line75 + "\n[info] video:1kB audio:1kB muxing overhead: 0%\n[libx264 @ 0x1] [info] frame "
                "I:1\n[libx264 @ 0x1] [info] frame P:9\n",
       std::nullopt},
      // The empty text between CR and LF is no line.
      {line75 + "\r\n\r\n\r\n\r\n", 3},
      // A whole line needs the end of its time.
      {"frame= 1 time=00:00:05.00 and no end\n", std::nullopt},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t(1), std::size_t(9), c.log.size() + 1}) {
      EncoderLogScanner scanner;
      for (std::size_t at = 0; at < c.log.size(); at += piece)
        scanner.Feed(c.log.substr(at, piece));
      EXPECT_EQ(scanner.ProgressSeconds(), c.seconds) << c.log << " in pieces of " << piece;
    }
  }
}

// The encoder's end can cut its last line anywhere: the line then tells the time it has so far.
TEST(EncoderLogScanner, ReadsTheTimeOfALastLineCutOffByTheEncodersEnd) {
  const std::string older =
      "frame= 75 fps= 25 q=28.0 size= 768kB time=00:00:03.00 bitrate= 512.0kbits/s\r";
  const std::pair<std::string, std::optional<std::int32_t>> cases[] = {
      {"frame= 90 q=28.0 size= 1024kB time=00:01:2", 62},
      {"frame= 90 q=28.0 size= 1024kB time=00:01:23", 83},
      {"frame= 90 q=28.0 size= 1024kB time=00:01:23.4", 83},
      {"frame= 90 q=28.0 size= 1024kB time=00:01:23 bitr", 83},
      {"frame= 90 q=28.0 size= 1024kB time=00:0", std::nullopt},
      {"frame= 90 q=28.0 size= 1024kB time=00:01:", std::nullopt},
      {"frame= 90 q=28.0 size= 1024kB time=", std::nullopt},
      {"frame= 90 q=28.0 size= 1024kB ti", 3},
  };
  for (const auto& [last, seconds] : cases) {
    EncoderLogScanner scanner;
    scanner.Feed(older + last);
    // Until the log ends, the line may still grow.
    EXPECT_EQ(scanner.ProgressSeconds(), 3) << last;
    scanner.Finish();
    EXPECT_EQ(scanner.ProgressSeconds(), seconds) << last;
  }
  // After lines that were no whole reports, a cut-off line tells nothing.
  EncoderLogScanner scanner;
  scanner.Feed(older + "[warning] one\r[warning] two\rframe= 90 q=28.0 time=00:01:23.4");
  scanner.Finish();
  EXPECT_EQ(scanner.ProgressSeconds(), std::nullopt);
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

// The lines the engine reads as each FFmpeg writes them with "-loglevel level+info": 4.1 (the
// Windows build's, recorded under Wine), 5.1 (Debian 12's) and 7.1 (Debian 13's), recorded from
// real runs and checked against their sources (fftools/, libavformat/dump.c); 6.1 from its
// sources (6.1.1's fftools/ffmpeg.c, ffmpeg_mux.c and ffmpeg_opt.c). From 6.1 on, most of the
// encoder's own messages begin with what wrote them ("[out#0/mp4 @ 0x...]"); from 7.0 on, sizes
// are in KiB.
struct RecordedLine {
  const char* version;
  std::string log;
};

EncoderLogScanner ScannerOf(const RecordedLine& line, std::vector<std::string> names = {}) {
  EncoderLogScanner scanner(std::move(names));
  scanner.Feed(line.log);
  scanner.Finish();
  return scanner;
}

TEST(EncoderLogScanner, ReadsEachVersionsDurationAndProgress) {
  const RecordedLine durations[] = {
      {"4.1", "[info]   Duration: 00:00:02.00, start: 0.000000, bitrate: 415 kb/s\n"},
      {"5.1", "[info]   Duration: 00:00:02.00, start: 0.000000, bitrate: 431 kb/s\n"},
      {"6.1", "[info]   Duration: 00:00:02.00, start: 0.000000, bitrate: 431 kb/s\n"},
      {"7.1", "[info]   Duration: 00:00:02.00, start: 0.000000, bitrate: 431 kb/s\n"},
  };
  for (const RecordedLine& line : durations) {
    EXPECT_EQ(ScannerOf(line).DurationSeconds(), 2) << line.version;
  }
  const RecordedLine progress[] = {
      {"4.1",
       "[info] frame=   45 fps=0.0 q=28.0 size=       0kB time=00:00:01.83 bitrate=   "
       "0.2kbits/s speed=3.66x    \r"},
      {"5.1",
       "[info] frame=   45 fps=0.0 q=28.0 size=       0kB time=00:00:01.83 bitrate=   "
       "0.2kbits/s speed=3.66x    \r"},
      {"6.1",
       "[info] frame=   45 fps=0.0 q=28.0 size=       0kB time=00:00:01.83 bitrate=   "
       "0.2kbits/s speed=3.66x    \r"},
      {"7.1",
       "[info] frame=   45 fps=0.0 q=28.0 size=       0KiB time=00:00:01.83 bitrate=   "
       "0.2kbits/s speed=3.66x    \r"},
  };
  for (const RecordedLine& line : progress) {
    EXPECT_EQ(ScannerOf(line).ProgressSeconds(), 1) << line.version;
  }
}

// The closing summary is the proof that the encoder finished the file: without it the output is
// deleted.
TEST(EncoderLogScanner, ReadsEachVersionsClosingSummary) {
  const std::string lastProgress =
      "[info] frame=   50 fps=0.0 q=-1.0 Lsize=      35kB time=00:00:02.02 bitrate= 140.0kbits/s "
      "speed=2.69x    \n";
  const RecordedLine summaries[] = {
      {"4.1",
       "[info] video:13kB audio:18kB subtitle:0kB other streams:0kB global headers:0kB muxing "
       "overhead: 9.382930%\n"},
      {"5.1",
       "[info] video:13kB audio:18kB subtitle:0kB other streams:0kB global headers:0kB muxing "
       "overhead: 9.382930%\n"},
      {"6.1",
       "[out#0/mp4 @ 0x55aa4a19aa80] [info] video:193kB audio:32kB subtitle:0kB other "
       "streams:0kB global headers:0kB muxing overhead: 1.561754%\n"},
      {"7.1",
       "[out#0/mp4 @ 0x55aa4a19aa80] [info] video:193KiB audio:32KiB subtitle:0KiB other "
       "streams:0KiB global headers:0KiB muxing overhead: 1.561754%\n"},
      // A Windows build's address has no "0x".
      {"7.1 on Windows",
       "[out#0/mp4 @ 000001d2c0a8f6c0] [info] video:193KiB audio:32KiB subtitle:0KiB other "
       "streams:0KiB global headers:0KiB muxing overhead: 1.561754%\n"},
  };
  for (const RecordedLine& line : summaries) {
    const EncoderLogScanner scanner = ScannerOf({line.version, lastProgress + line.log});
    EXPECT_TRUE(scanner.SawSummary()) << line.version;
    EXPECT_FALSE(scanner.SawOutputFileError()) << line.version;
    EXPECT_EQ(scanner.FirstErrorLine(), "") << line.version;
  }
  // What only looks like one: a summary's words inside another message.
  EXPECT_FALSE(
      ScannerOf({"", "[out#0/mp4 @ 0x1] [info] no video:1KiB muxing overhead: 0%\n"}).SawSummary());
  EXPECT_FALSE(ScannerOf({"", "[note] video:1KiB muxing overhead: 0%\n"}).SawSummary());
}

TEST(EncoderLogScanner, ReadsEachVersionsErrorsAndOutputFileErrors) {
  struct Case {
    RecordedLine line;
    const char* error;
    bool outputFileError;
  };
  const std::string source = "/v/missing.avi";
  const std::string output = "/out/tesselbrook-unfinished-1.part";
  const Case cases[] = {
      {{"4.1", "[error] /v/missing.avi: No such file or directory\n"},
       "No such file or directory",
       false},
      {{"5.1", "[error] /v/missing.avi: No such file or directory\n"},
       "No such file or directory",
       false},
      {{"7.1",
        "[in#0 @ 0x5616c08c6f40] [error] Error opening input: No such file or directory\n"
        "[fatal] Error opening input file /v/missing.avi.\n"
        "[fatal] Error opening input files: No such file or directory\n"},
       "No such file or directory",
       false},
      {{"4.1", "[error] /v/missing.avi: Invalid data found when processing input\n"},
       "Invalid data found when processing input",
       false},
      {{"7.1",
        "[in#0 @ 0x55d0d8e1b040] [error] Error opening input: Invalid data found when "
        "processing input\n"},
       "Invalid data found when processing input",
       false},
      // The file's name before the colon in 5.1, what read it before the message in 7.1.
      {{"5.1", "[fatal] /v/missing.avi: could not find codec parameters\n"},
       "Could not find codec parameters",
       false},
      {{"7.1", "[in#0/avi @ 0x55d0d8e1b040] [fatal] could not find codec parameters\n"},
       "Could not find codec parameters",
       false},
      {{"4.1",
        "[error] Error while opening encoder for output stream #0:0 - maybe incorrect parameters "
        "such as bit_rate, rate, width or height\n"},
       "Error while opening encoder",
       false},
      {{"7.1",
        "[vost#0:0/libx264 @ 0x55d0d8e1b040] [error] Error while opening encoder - maybe "
        "incorrect parameters such as bit_rate, rate, width or height.\n"},
       "Error while opening encoder",
       false},
      {{"5.1",
        "[fatal] Could not write header for output file #0 (incorrect codec parameters ?): "
        "Invalid argument\n"},
       "Invalid argument",
       false},
      {{"7.1",
        "[out#0/mp4 @ 0x55d0d8e1b040] [error] Could not write header (incorrect codec "
        "parameters ?): Operation not permitted\n"},
       "Could not write header",
       false},
      {{"4.1", "[fatal] Unknown encoder 'libvo_aacenc'\n"}, "Unknown encoder", false},
      {{"7.1", "[vost#0:1 @ 0x55d0d8e1b040] [fatal] Unknown encoder 'libvo_aacenc'\n"},
       "Unknown encoder",
       false},
      {{"4.1",
        "[error] Error writing trailer of /out/tesselbrook-unfinished-1.part: No space left on "
        "device\n"},
       "",
       true},
      {{"5.1",
        "[error] Error closing file /out/tesselbrook-unfinished-1.part: No space left on device\n"},
       "",
       true},
      {{"6.1",
        "[out#0/mp4 @ 0x55d0d8e1b040] [error] Error writing trailer: No space left on device\n"},
       "",
       true},
      {{"7.1",
        "[out#0/mp4 @ 0x55d0d8e1b040] [error] Error closing file: No space left on device\n"},
       "",
       true},
      // The source without sound, which the run converts again with a silent track.
      {{"4.1",
        "[fatal] Stream map '0:a:0' matches no streams.\nTo ignore this, add a trailing '?' to "
        "the map.\n"},
       "Stream map '0:a:0' matches no streams",
       false},
      {{"5.1",
        "[fatal] Stream map '0:a:0' matches no streams.\nTo ignore this, add a trailing '?' to "
        "the map.\n"},
       "Stream map '0:a:0' matches no streams",
       false},
      {{"6.1",
        "[fatal] Stream map '0:a:0' matches no streams.\nTo ignore this, add a trailing '?' to "
        "the map.\n"},
       "Stream map '0:a:0' matches no streams",
       false},
      // 7.1 leaves the map out, names it on the next line and tells how it ended.
      {{"7.1",
        "[fatal] Stream map '' matches no streams.\nTo ignore this, add a trailing '?' to the "
        "map.\n[error] Failed to set value '0:a:0' for option 'map': Invalid argument\n[error] "
        "Error parsing options for output file /out/tesselbrook-unfinished-1.part.\n[fatal] Error "
        "opening output files: Invalid argument\n"},
       "Stream map '0:a:0' matches no streams",
       false},
      {{"7.1",
        "[fatal] Stream map '' matches no streams.\nTo ignore this, add a trailing '?' to the "
        "map.\n[error] Failed to set value '0:v:0' for option 'map': Invalid argument\n[fatal] "
        "Error opening output files: Invalid argument\n"},
       "Stream map '0:v:0' matches no streams",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.version + (": " + c.line.log));
    const EncoderLogScanner scanner = ScannerOf(c.line, {source, output});
    EXPECT_EQ(scanner.Error(), c.error);
    EXPECT_EQ(scanner.SawOutputFileError(), c.outputFileError);
    EXPECT_NE(scanner.FirstErrorLine(), "");
  }
  // No writer's name passes for a subject of the table's patterns: a line without what wrote it
  // still needs its colon.
  EXPECT_EQ(ScannerOf({"", "[fatal] could not find codec parameters\n"}).Error(), "");
  EXPECT_EQ(ScannerOf({"", "[in#0 @ x] [fatal] could not find codec parameters\n"}).Error(), "");
}

// FFmpeg before 4.1 knows no level marks and stops at once; later ones take them.
TEST(EncoderLogScanner, TellsAnEncoderThatRefusesTheLevelMarks) {
  EXPECT_TRUE(ScannerOf({"4.0",
                         "Invalid loglevel \"level+info\". Possible levels are numbers or:\n"
                         "\"quiet\"\n\"panic\"\n"})
                  .SawLogLevelRefused());
  EXPECT_FALSE(
      ScannerOf({"4.1", "[info]   Duration: 00:00:02.00, start: 0.000000\n"}).SawLogLevelRefused());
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
      // The encoder finds its XML manifests anywhere before the first NUL, in any letter case,
      // also after an ID3v2 tag, which it passes over.
      {"<mpd profiles=\"urn:mpeg:dash:profile:isoff-live:2011\">", true},
      {"<!--" + std::string(5000, '-') + "-->\n<MPD>", true},
      {"#!text before it\n<Mpd>", true},
      {std::string("ID3\x04\0\0\0\0\0\x05\0\0\0\0\0<mpd>", 20), true},
      {"<CompositionPlaylist xmlns=\"http://www.smpte-ra.org/schemas/2067-3/2016\">", true},
      {std::string("\0\0\0\x20"
                   "ftypisom<MPD>",
                   17),
       false},  // a video whose bytes happen to hold the text
  };
  for (const auto& [start, list] : cases) {
    EXPECT_EQ(RefersToOtherFiles(start), list) << start.substr(0, 80);
  }
}

}  // namespace
}  // namespace tb
