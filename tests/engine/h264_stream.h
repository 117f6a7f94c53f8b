#pragma once
// What an H.264 stream in a file needs from a decoder and what it keeps to, read with FFmpeg's own
// tools rather than taken from the arguments that made it.

#include <filesystem>
#include <map>
#include <string>

namespace tb::test {

// What a decoder must hold for the stream: the frame in macroblocks, the frames in its decoded
// picture buffer, the frame rate, and the peak rate and buffer (kbit/s, kbit) that the stream
// declares.
struct H264Needs {
  long long widthInMacroblocks = 0;
  long long heightInMacroblocks = 0;
  long long bufferedFrames = 0;
  long long frameRateNumerator = 0;
  long long frameRateDenominator = 1;
  long long peakKbits = 0;
  long long bufferKbits = 0;
};

// The lowest level (ten times its number, 1.0 to 5.2) whose Main-profile limits hold the needs;
// 0 when none does.
int LowestLevelFor(const H264Needs& needs);

// The fields of the first video stream's first sequence parameter set, by name.
std::map<std::string, long long> SequenceHeader(const std::filesystem::path& ffmpeg,
                                                const std::filesystem::path& file);

// The value of one of the settings that x264 writes as text into its stream ("vbv_maxrate"),
// empty when the file holds no such setting.
std::string X264Setting(const std::string& fileBytes, const std::string& key);

// The most bits that the first video stream's packets carry within any one second of decoding
// time.
long long MostVideoBitsInOneSecond(const std::filesystem::path& ffprobe,
                                   const std::filesystem::path& file);

}  // namespace tb::test
