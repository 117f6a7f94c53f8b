#include "tests/engine/h264_stream.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "platform/file_names.h"
#include "tests/support/run_tool.h"

namespace tb::test {
namespace {

// The limits of one level for Main profile: macroblocks a second, in a frame and in the decoded
// picture buffer, the peak rate (kbit/s) and the coded picture buffer (kbit).
struct LevelLimits {
  int level;
  long long macroblocksPerSecond;
  long long frameMacroblocks;
  long long bufferMacroblocks;
  long long peakKbits;
  long long bufferKbits;
};

// H.264's table of level limits, lowest first.
constexpr LevelLimits kLevels[] = {
    {10, 1485, 99, 396, 64, 175},
    {11, 3000, 396, 900, 192, 500},
    {12, 6000, 396, 2376, 384, 1000},
    {13, 11880, 396, 2376, 768, 2000},
    {20, 11880, 396, 2376, 2000, 2000},
    {21, 19800, 792, 4752, 4000, 4000},
    {22, 20250, 1620, 8100, 4000, 4000},
    {30, 40500, 1620, 8100, 10000, 10000},
    {31, 108000, 3600, 18000, 14000, 14000},
    {32, 216000, 5120, 20480, 20000, 20000},
    {40, 245760, 8192, 32768, 20000, 25000},
    {41, 245760, 8192, 32768, 50000, 62500},
    {42, 522240, 8704, 34816, 50000, 62500},
    {50, 589824, 22080, 110400, 135000, 135000},
    {51, 983040, 36864, 184320, 240000, 240000},
    {52, 2073600, 36864, 184320, 240000, 240000},
};

bool Holds(const LevelLimits& limits, const H264Needs& needs) {
  const long long frame = needs.widthInMacroblocks * needs.heightInMacroblocks;
  // Neither side may be longer than the square root of eight times the largest frame.
  const long long longestSide = std::max(needs.widthInMacroblocks, needs.heightInMacroblocks);
  return frame <= limits.frameMacroblocks &&
         longestSide * longestSide <= 8 * limits.frameMacroblocks &&
         frame * needs.frameRateNumerator <=
             limits.macroblocksPerSecond * needs.frameRateDenominator &&
         frame * needs.bufferedFrames <= limits.bufferMacroblocks &&
         needs.peakKbits <= limits.peakKbits && needs.bufferKbits <= limits.bufferKbits;
}

}  // namespace

int LowestLevelFor(const H264Needs& needs) {
  for (const LevelLimits& limits : kLevels) {
    if (Holds(limits, needs)) return limits.level;
  }
  return 0;
}

std::map<std::string, long long> SequenceHeader(const std::filesystem::path& ffmpeg,
                                                const std::filesystem::path& file) {
  // Each field on a line of its own: "[trace_headers @ 0x…] 44  name  0101 = 119".
  const ToolResult traced =
      RunTool(ffmpeg, {"-hide_banner", "-i", PathToUtf8(file), "-map", "0:v:0", "-c", "copy",
                       "-bsf:v", "trace_headers", "-frames:v", "1", "-f", "null", "-"});
  std::map<std::string, long long> fields;
  std::istringstream lines(traced.output);
  for (std::string line; std::getline(lines, line);) {
    // FFmpeg 4.1 (the Windows release's) names the filter's context generically.
    if (!line.starts_with("[trace_headers") && !line.starts_with("[AVBSFContext")) continue;
    std::istringstream words(line.substr(line.find(']') + 1));
    std::vector<std::string> word;
    for (std::string each; words >> each;) word.push_back(each);
    if (word.size() != 5 || word[3] != "=") continue;
    long long value = 0;
    if (std::from_chars(word[4].data(), word[4].data() + word[4].size(), value).ec != std::errc()) {
      continue;
    }
    fields.emplace(word[1], value);  // the first parameter set's, not a later one's
  }
  return fields;
}

std::string X264Setting(const std::string& fileBytes, const std::string& key) {
  const std::size_t settings = fileBytes.find("x264 - core");
  if (settings == std::string::npos) return {};
  const std::size_t at = fileBytes.find(" " + key + "=", settings);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size() + 2;
  return fileBytes.substr(start, fileBytes.find(' ', start) - start);
}

long long MostVideoBitsInOneSecond(const std::filesystem::path& ffprobe,
                                   const std::filesystem::path& file) {
  const ToolResult probe =
      RunTool(ffprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                        "packet=dts_time,size", "-of", "csv=p=0", PathToUtf8(file)});
  struct Packet {
    double seconds;
    long long bits;
  };
  std::vector<Packet> packets;
  std::istringstream lines(probe.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    Packet packet{};
    long long bytes = 0;
    // from_chars reads "0.033" whatever the locale.
    std::from_chars(line.data(), line.data() + comma, packet.seconds);
    std::from_chars(line.data() + comma + 1, line.data() + line.size(), bytes);
    packet.bits = bytes * 8;
    packets.push_back(packet);
  }
  std::ranges::sort(packets, {}, &Packet::seconds);
  // A window that opens at each packet and takes every packet less than a second after it.
  long long most = 0;
  long long inWindow = 0;
  std::size_t end = 0;
  for (std::size_t start = 0; start < packets.size(); ++start) {
    for (; end < packets.size() && packets[end].seconds < packets[start].seconds + 1.0; ++end) {
      inWindow += packets[end].bits;
    }
    most = std::max(most, inWindow);
    inWindow -= packets[start].bits;
  }
  return most;
}

}  // namespace tb::test
