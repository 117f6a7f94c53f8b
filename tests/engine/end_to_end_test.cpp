// Real conversions: a real FFmpeg as the encoder (the system's, or on Windows the build the release
// carries, or the build in the folder that TESSELBROOK_TEST_FFMPEG_FOLDER names); clips generated
// and outputs looked at by the build's own FFmpeg and ffprobe, which have every encoder, muxer and
// filter that this takes (a trimmed encoder under test need not).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/conversion_run.h"
#include "engine/drive_names.h"
#include "engine/duration_probe.h"
#include "engine/presets.h"
#include "platform/file_names.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "platform/waiting.h"
#include "tests/engine/h264_stream.h"
#include "tests/support/recorded_batch.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using test::ReadFile;
using test::RunTool;

const std::filesystem::path kEncoderUnderTest = test::EncoderUnderTest(TB_REAL_FFMPEG);
// What makes the clips and looks at the outputs.
const std::filesystem::path kFFmpeg = TB_REAL_FFMPEG;
const std::filesystem::path kFFprobe = TB_REAL_FFPROBE;

// Sources as cameras, phones and discs give them.
enum class Source { FullHd25, Hd60, UprightPhone, NoisyFullHd, InterlacedPal, ProgressivePal };

// A program folder of the test's own with a copy of the encoder.
class EndToEnd : public ::testing::Test {
 protected:
  EndToEnd() {
    std::filesystem::create_directories(folder_ / "ffmpeg");
    std::filesystem::create_directories(folder_ / "out");
    batch_.outputFolder = PathToUtf8(folder_ / "out");
  }
  void SetUp() override {
    // A Windows build whose encoder could not be fetched said so when it was built.
    for (const std::filesystem::path& program : {kEncoderUnderTest, kFFmpeg, kFFprobe}) {
      if (!std::filesystem::exists(program)) GTEST_SKIP() << "Not in this build: " << program;
    }
    std::filesystem::copy_file(kEncoderUnderTest, Encoder());
  }
  std::filesystem::path Encoder() const { return folder_ / "ffmpeg" / platform::EncoderFileName(); }

  // Makes a source with FFmpeg's own test sources: arguments between the inputs and the file.
  std::string MakeClip(const std::string& name, const std::vector<std::string>& inputs) {
    const std::filesystem::path file = folder_ / Utf8ToPath(name);
    std::vector<std::string> arguments = {"-hide_banner", "-y"};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    arguments.push_back(PathToUtf8(file));
    const test::ToolResult made = RunTool(kFFmpeg, arguments);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return PathToUtf8(file);
  }

  // A one-second source of that kind, with sound.
  std::string MakeSource(Source source) {
    const std::vector<std::string> sound = {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"};
    auto clip = [&](const std::string& name, const std::string& picture,
                    const std::vector<std::string>& codecs) {
      std::vector<std::string> arguments = {"-f", "lavfi", "-i", picture};
      arguments.insert(arguments.end(), sound.begin(), sound.end());
      arguments.insert(arguments.end(), codecs.begin(), codecs.end());
      return MakeClip(name, arguments);
    };
    const std::vector<std::string> mpeg4 = {"-c:v", "mpeg4", "-c:a", "aac"};
    // A disc's or camcorder's MPEG-2 with its frames marked interlaced (or not), the fields of
    // each frame taken a field's time apart from a picture that moves sideways, as a camera's are.
    const std::vector<std::string> interlaced = {
        "-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "1", "-b:v", "8M", "-c:a", "mp2"};
    const std::vector<std::string> progressive = {"-c:v", "mpeg2video", "-b:v",
                                                  "8M",   "-c:a",       "mp2"};
    switch (source) {
      case Source::FullHd25:
        return clip("full-hd.mp4", "testsrc2=duration=1:size=1920x1080:rate=25", mpeg4);
      case Source::Hd60:
        return clip("hd-60.mp4", "testsrc2=duration=1:size=1280x720:rate=60", mpeg4);
      case Source::UprightPhone:
        return clip("phone.mp4", "testsrc2=duration=1:size=1080x1920:rate=30", mpeg4);
      case Source::NoisyFullHd:
        // Film grain at its worst: nothing for the encoder to predict, in any frame.
        return clip("noisy.mp4", "testsrc2=duration=1:size=1920x1080:rate=25,noise=alls=30:allf=t",
                    {"-c:v", "mpeg4", "-q:v", "6", "-c:a", "aac"});
      case Source::InterlacedPal:
        return clip("interlaced.mts",
                    "testsrc=duration=1:size=1440x576:rate=50,crop=720:576:n*7:0,"
                    "tinterlace=mode=interleave_top,setfield=tff",
                    interlaced);
      case Source::ProgressivePal:
        return clip("progressive.mts",
                    "testsrc=duration=1:size=1440x576:rate=25,crop=720:576:n*7:0", progressive);
    }
    return {};
  }

  void Convert(int preset) {
    batch_.presetIndex = preset;
    batch_.Run(system_, {folder_ / "ffmpeg" / "", folder_ / "conversion_output1.txt"});
  }

  // With the characters that the consoles' drives refuse made "_".
  std::filesystem::path Output(const std::string& baseName) const {
    return folder_ / "out" / Utf8ToPath(WithCharactersDrivesTake("Converted-" + baseName) + ".mp4");
  }
  // The first row's encoder log, kept when the row ended.
  std::string Log() const { return ReadFile(batch_.rows.at(0).outcome.log); }

  test::TempFolder folder_;
  test::RecordedBatch batch_;
  System system_;
};

// ffprobe's view of each stream: "codec_type" => its other fields.
std::vector<std::map<std::string, std::string>> Streams(const std::filesystem::path& file) {
  const test::ToolResult probe = RunTool(
      kFFprobe, {"-v", "error", "-show_entries",
                 "stream=codec_type,codec_name,profile,level,width,height,r_frame_rate,sample_rate,"
                 "channels,bit_rate,sample_aspect_ratio,display_aspect_ratio,start_time,duration",
                 "-of", "default=noprint_wrappers=0:nokey=0", PathToUtf8(file)});
  std::vector<std::map<std::string, std::string>> streams;
  std::istringstream lines(probe.output);
  for (std::string line; std::getline(lines, line);) {
    if (line == "[STREAM]") streams.emplace_back();
    const std::size_t equals = line.find('=');
    if (!streams.empty() && equals != std::string::npos) {
      streams.back()[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return streams;
}

struct PresetCase {
  int index;
  const char* width;
  const char* height;
  const char* frameRate;
  const char* videoKbits;
  const char* audioKbits;
  const char* sampleRate;
  const char* displayAspect;
  // The level the stream declares, the highest its console plays, and its peak rate and buffer.
  int level;
  int consoleLevel;
  const char* peakKbits;
  const char* bufferKbits;
  Source source;
  // The PSP's decoder, the strictest of the consoles'.
  bool handheld = false;
};

void PrintTo(const PresetCase& c, std::ostream* out) {
  *out << "preset " << c.index;
}

using enum Source;

// Each preset meets a source of another kind, at the frame rate the rule gives it (the source's,
// every second frame of 60, the NTSC presets' own for 30); a PSP plays no level above 3.0, a PS3
// or a Vita none above 4.1.
const PresetCase kPresetCases[] = {
    {0, "1920", "1080", "25/1", "5000", "320", "48000", "16:9", 40, 41, "15000", "15000",
     NoisyFullHd},
    {1, "1280", "720", "30/1", "3500", "192", "48000", "16:9", 32, 41, "10500", "10500", Hd60},
    {2, "720", "576", "25/1", "1500", "128", "44100", "4:3", 30, 41, "4500", "4500", InterlacedPal},
    {3, "720", "480", "2997/100", "1500", "128", "44100", "4:3", 30, 41, "4500", "4500",
     UprightPhone},
    {4, "480", "272", "25/1", "1500", "128", "44100", "30:17", 30, 30, "4500", "4500", FullHd25,
     true},
    {5, "960", "544", "25/1", "1500", "128", "44100", "30:17", 31, 41, "4500", "4500",
     InterlacedPal},
};

// "n/d" as its two numbers.
std::pair<long long, long long> Fraction(const std::string& text) {
  const std::size_t slash = text.find('/');
  return {std::stoll(text.substr(0, slash)), std::stoll(text.substr(slash + 1))};
}

// How many frames idet finds interlaced, and how many progressive, judging each by its neighbours.
std::pair<int, int> InterlacedAndProgressiveFrames(const std::filesystem::path& file) {
  const test::ToolResult detected = RunTool(
      kFFmpeg, {"-hide_banner", "-i", PathToUtf8(file), "-an", "-vf", "idet", "-f", "null", "-"});
  const std::size_t at = detected.output.find("Multi frame detection:");
  int topFirst = -1, bottomFirst = -1, progressive = -1;
  if (at != std::string::npos) {
    std::sscanf(detected.output.c_str() + at,
                "Multi frame detection: TFF: %d BFF: %d Progressive: %d", &topFirst, &bottomFirst,
                &progressive);
  }
  return {topFirst + bottomFirst, progressive};
}

class PresetOutput : public EndToEnd, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetOutput, IsProgressiveMainProfileH264AtItsLevelWithBoundedPeaksAndStereoAac) {
  const PresetCase& c = GetParam();
  batch_.AddRow(MakeSource(c.source));
  Convert(c.index);
  ASSERT_EQ(batch_.rows[0].status, "Converted") << Log();
  const std::filesystem::path output = Output(ExtractFileBaseName(batch_.rows[0].caption));

  const auto streams = Streams(output);
  ASSERT_EQ(streams.size(), 2u);
  const auto& video = streams[0];
  EXPECT_EQ(video.at("codec_name"), "h264");
  EXPECT_EQ(video.at("profile"), "Main");
  EXPECT_EQ(video.at("width"), c.width);
  EXPECT_EQ(video.at("height"), c.height);
  EXPECT_EQ(video.at("r_frame_rate"), c.frameRate);
  EXPECT_EQ(video.at("display_aspect_ratio"), c.displayAspect);
  const auto& audio = streams[1];
  EXPECT_EQ(audio.at("codec_name"), "aac");
  EXPECT_EQ(audio.at("channels"), "2");
  EXPECT_EQ(audio.at("sample_rate"), c.sampleRate);
  // Check what the encoders were told, in the settings the video encoder writes into its stream
  // and in the log: a one-second clip says little about an average rate.
  const std::string bytes = ReadFile(output);
  EXPECT_EQ(test::X264Setting(bytes, "bitrate"), c.videoKbits);
  EXPECT_NE(Log().find(std::string("stereo, fltp, ") + c.audioKbits + " kb/s"), std::string::npos)
      << Log();

  // Peaks: at most three times the average rate, a buffer of at most two seconds of that, and no
  // second of the stream carrying more than the peak rate and a full buffer.
  const long long peak = std::stoll(c.peakKbits);
  const long long buffer = std::stoll(c.bufferKbits);
  EXPECT_EQ(test::X264Setting(bytes, "vbv_maxrate"), c.peakKbits);
  EXPECT_EQ(test::X264Setting(bytes, "vbv_bufsize"), c.bufferKbits);
  EXPECT_LE(peak, 3 * std::stoll(c.videoKbits));
  EXPECT_LE(buffer, 2 * peak);
  EXPECT_LE(test::MostVideoBitsInOneSecond(kFFprobe, output), (peak + buffer) * 1000);

  // The level: declared for the preset's frame rate, so at least the lowest that the stream as
  // written meets, within what the console plays; and the encoder, which checks its own stream
  // against the level it is given, agrees.
  const auto header = test::SequenceHeader(kFFmpeg, output);
  ASSERT_TRUE(header.contains("max_dec_frame_buffering")) << "no buffering in the header";
  test::H264Needs needs;
  needs.widthInMacroblocks = header.at("pic_width_in_mbs_minus1") + 1;
  needs.heightInMacroblocks =
      (header.at("pic_height_in_map_units_minus1") + 1) * (2 - header.at("frame_mbs_only_flag"));
  needs.bufferedFrames = header.at("max_dec_frame_buffering");
  std::tie(needs.frameRateNumerator, needs.frameRateDenominator) =
      Fraction(video.at("r_frame_rate"));
  needs.peakKbits = peak;
  needs.bufferKbits = buffer;
  EXPECT_EQ(std::stoi(video.at("level")), c.level);
  EXPECT_LE(test::LowestLevelFor(needs), c.level);
  EXPECT_GT(test::LowestLevelFor(needs), 0);
  // The lowest at the preset's own rate, the most any source is written at.
  needs.frameRateNumerator = PresetFrameRate(c.index).numerator;
  needs.frameRateDenominator = PresetFrameRate(c.index).denominator;
  EXPECT_EQ(test::LowestLevelFor(needs), c.level);
  EXPECT_LE(c.level, c.consoleLevel);
  EXPECT_NE(Log().find("profile Main, level "), std::string::npos) << Log();
  EXPECT_EQ(Log().find("level limit"), std::string::npos) << Log();
  // What streams known to play on a PSP keep to: no B-frame kept as a reference, no weighted
  // prediction, at most three reference frames.
  if (c.handheld) {
    EXPECT_EQ(test::X264Setting(bytes, "b_pyramid"), "0");
    EXPECT_EQ(test::X264Setting(bytes, "weightp"), "0");
    EXPECT_LE(header.at("max_num_ref_frames"), 3);
  }

  // Whole frames: coded as such, and an interlaced source's combs gone. (idet's verdict on a
  // progressive source says nothing: it takes testsrc2's fine lines for combs.)
  EXPECT_EQ(header.at("frame_mbs_only_flag"), 1);
  if (c.source == Source::InterlacedPal) {
    const auto [interlacedFrames, progressiveFrames] = InterlacedAndProgressiveFrames(output);
    EXPECT_EQ(interlacedFrames, 0);
    EXPECT_GT(progressiveFrames, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, PresetOutput, ::testing::ValuesIn(kPresetCases),
                         [](const auto& info) {
                           return "Preset" + std::to_string(info.param.index);
                         });

// What ffprobe tells of a file's first picture and its title tag: "r_frame_rate", "nb_frames",
// "duration", "level", "TAG:title".
std::map<std::string, std::string> Picture(const std::filesystem::path& file) {
  const test::ToolResult probe =
      RunTool(kFFprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                         "stream=r_frame_rate,nb_frames,duration,level:format_tags=title", "-of",
                         "default=noprint_wrappers=1", PathToUtf8(file)});
  std::map<std::string, std::string> fields;
  std::istringstream lines(probe.output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

double RateValue(const std::string& fraction) {
  const auto [numerator, denominator] = Fraction(fraction);
  return double(numerator) / double(denominator);
}

struct RateCase {
  const char* name;
  // As the source's picture is made (testsrc2's rate).
  const char* rate;
  // What ffprobe finds in the output of the PS3 HD presets (30.01 frames a second at most), the
  // NTSC, PSP and Vita presets (29.97) and the PAL preset (25).
  const char* hd;
  const char* ntsc;
  const char* pal;
};

// Every source's rate kept up to the preset's; above it, the highest usual rate that it is a whole
// multiple of; else the preset's own rate. A phone's variable rate: its average, constant.
const RateCase kRateCases[] = {
    {"23.976", "24000/1001", "24000/1001", "24000/1001", "24000/1001"},
    {"24", "24", "24/1", "24/1", "24/1"},
    {"25", "25", "25/1", "25/1", "25/1"},
    {"29.97", "30000/1001", "30000/1001", "30000/1001", "25/1"},
    {"30", "30", "30/1", "2997/100", "25/1"},
    {"50", "50", "25/1", "25/1", "25/1"},
    {"59.94", "60000/1001", "30000/1001", "30000/1001", "25/1"},
    {"60", "60", "30/1", "2997/100", "25/1"},
    // 30 frames: half a second at 30 frames a second, then a second at 15; the encoder tells its
    // average as 20.45.
    {"phone", "30,setpts='if(lt(N,15),N/30,0.5+(N-15)/15)/TB'", "409/20", "409/20", "409/20"},
};

class FrameRateOutput : public EndToEnd, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(FrameRateOutput, KeepsTheSourcesFrameRateUpToThePresetsAndTheSourcesTitle) {
  const PresetCase& preset = GetParam();
  std::vector<std::map<std::string, std::string>> sources;
  for (const RateCase& c : kRateCases) {
    const bool phone = std::string(c.name) == "phone";
    std::vector<std::string> arguments = {
        "-f",       "lavfi", "-i",   std::string("testsrc2=duration=1:size=160x120:rate=") + c.rate,
        "-f",       "lavfi", "-i",   "sine=duration=1.5",
        "-c:v",     "mpeg4", "-c:a", "aac",
        "-shortest"};
    // A phone's picture keeps its own timestamps, and its film a title of its own.
    if (phone)
      arguments.insert(arguments.end(), {"-vsync", "vfr", "-metadata", "title=Our holiday"});
    batch_.AddRow(MakeClip(std::string("rate ") + c.name + ".mp4", arguments));
    sources.push_back(Picture(Utf8ToPath(batch_.rows.back().caption)));
  }
  batch_.filesAtOnce = 2;
  Convert(preset.index);
  {
    std::optional<std::map<std::string, long long>> header;
    for (std::size_t at = 0; at < std::size(kRateCases); ++at) {
      const RateCase& c = kRateCases[at];
      SCOPED_TRACE(c.name);
      ASSERT_EQ(batch_.rows[at].status, "Converted") << ReadFile(batch_.rows[at].outcome.log);
      const std::filesystem::path output = Output(std::string("rate ") + c.name);
      const auto picture = Picture(output);
      const std::string expected = preset.index < 2 ? c.hd : preset.index == 2 ? c.pal : c.ntsc;
      ASSERT_EQ(picture.at("r_frame_rate"), expected);
      const double rate = RateValue(expected);
      const double ratio = RateValue(sources[at].at("r_frame_rate")) / rate;
      const long long sourceFrames = std::stoll(sources[at].at("nb_frames"));
      // A rate kept repeats and drops no frame; every n-th frame of a higher one is kept.
      if (std::string(c.name) != "phone" && std::abs(ratio - std::round(ratio)) < 1e-6) {
        EXPECT_EQ(std::stoll(picture.at("nb_frames")) * std::llround(ratio), sourceFrames);
      }
      EXPECT_NEAR(std::stod(picture.at("duration")), std::stod(sources[at].at("duration")),
                  1 / rate + 1e-3);
      // Declared for the preset's rate, it holds at the output's own, within the console's.
      EXPECT_EQ(std::stoi(picture.at("level")), preset.level);
      if (!header) header = test::SequenceHeader(kFFmpeg, output);
      test::H264Needs needs;
      needs.widthInMacroblocks = header->at("pic_width_in_mbs_minus1") + 1;
      needs.heightInMacroblocks = header->at("pic_height_in_map_units_minus1") + 1;
      needs.bufferedFrames = header->at("max_dec_frame_buffering");
      std::tie(needs.frameRateNumerator, needs.frameRateDenominator) = Fraction(expected);
      needs.peakKbits = std::stoll(preset.peakKbits);
      needs.bufferKbits = std::stoll(preset.bufferKbits);
      EXPECT_GT(test::LowestLevelFor(needs), 0);
      EXPECT_LE(test::LowestLevelFor(needs), preset.level);
      EXPECT_LE(preset.level, preset.consoleLevel);
      // The consoles show the title: the source's own, else its name without "Converted-".
      EXPECT_EQ(picture.at("TAG:title"),
                c.name == std::string("phone") ? "Our holiday" : std::string("rate ") + c.name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, FrameRateOutput, ::testing::ValuesIn(kPresetCases),
                         [](const ::testing::TestParamInfo<PresetCase>& info) {
                           return "Preset" + std::to_string(info.param.index);
                         });

// The frames a source gives through a filter chain, as FFmpeg's per-frame checksums.
std::string FrameChecksums(const std::string& source, const std::string& filters) {
  const test::ToolResult hashed =
      RunTool(kEncoderUnderTest,
              {"-v", "error", "-i", source, "-an", "-vf", filters, "-f", "framemd5", "-"});
  EXPECT_EQ(hashed.exitCode, 0) << hashed.output;
  return hashed.output;
}

// Every preset's chain starts with the same deinterlacer; it changes the frames of a source that
// marks them interlaced and passes a progressive one's untouched, frame for frame.
TEST_F(EndToEnd, OnlyFramesMarkedInterlacedAreDeinterlaced) {
  std::string deinterlacer;
  std::string fit;
  for (int preset = 0; preset < kPresetCount; ++preset) {
    const std::vector<std::string> arguments = BuildPresetArgumentList(preset, "in", "out");
    const auto vf = std::ranges::find(arguments, "-vf");
    ASSERT_NE(vf, arguments.end());
    const std::string chain = *(vf + 1);
    if (preset == 0) deinterlacer = chain.substr(0, chain.find(','));
    EXPECT_TRUE(chain.starts_with(deinterlacer + ",")) << chain;
    if (preset == 2) fit = chain.substr(deinterlacer.size() + 1);
  }
  EXPECT_TRUE(deinterlacer.starts_with("bwdif=") || deinterlacer.starts_with("yadif="))
      << deinterlacer;

  const std::string progressive = MakeSource(Source::ProgressivePal);
  EXPECT_EQ(FrameChecksums(progressive, deinterlacer + "," + fit),
            FrameChecksums(progressive, fit));
  const std::string interlaced = MakeSource(Source::InterlacedPal);
  EXPECT_NE(FrameChecksums(interlaced, deinterlacer + "," + fit), FrameChecksums(interlaced, fit));
}

// The encoder run straight with the preset's argument list, without a conversion run around it.
test::ToolResult Encode(int preset, const std::string& source, const std::string& destination,
                        SourceSound sound, std::string_view sourceDuration = {}) {
  return RunTool(kEncoderUnderTest,
                 BuildPresetArgumentList(preset, source, destination, sound, sourceDuration));
}

// The source converted with the preset's argument list into the output: the output's streams.
std::vector<std::map<std::string, std::string>> EncodedStreams(
    int preset, const std::string& source, const std::filesystem::path& output, SourceSound sound,
    std::string_view sourceDuration = {}) {
  const test::ToolResult encoded =
      Encode(preset, source, PathToUtf8(output), sound, sourceDuration);
  EXPECT_EQ(encoded.exitCode, 0) << encoded.output;
  return Streams(output);
}

// "n:d" as a number.
double Ratio(const std::string& text) {
  const std::size_t colon = text.find(':');
  return std::stod(text.substr(0, colon)) / std::stod(text.substr(colon + 1));
}

struct ShapeCase {
  const char* name;
  const char* picture;  // a white lavfi picture, so that cropdetect finds its true edges
  bool rotateUpright;   // stored landscape with rotation metadata that shows it upright
  double displayed;     // the source's displayed width over height
  // Each conversion costs about a second: every kind meets an HD, a TV and a handheld frame, and
  // every preset a picture narrower than its frame and one that fills it or is wider.
  std::array<int, 3> presets;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class SourceShape : public EndToEnd, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(SourceShape, KeepsItsDisplayedProportionsInThePresetsFrame) {
  const ShapeCase& c = GetParam();
  std::string source = MakeClip("source.mp4", {"-f", "lavfi", "-i", c.picture, "-f", "lavfi", "-i",
                                               "sine=duration=1", "-c:v", "mpeg4", "-c:a", "aac"});
  if (c.rotateUpright) {
    source = MakeClip("rotated.mp4", {"-i", source, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
  }
  for (int index : c.presets) {
    const PresetCase& preset = kPresetCases[index];
    SCOPED_TRACE("preset " + std::to_string(index));
    const std::filesystem::path output = folder_ / ("out-" + std::to_string(index) + ".mp4");
    const test::ToolResult encoded =
        Encode(index, source, PathToUtf8(output), SourceSound::Present);
    ASSERT_EQ(encoded.exitCode, 0) << encoded.output;

    const auto video = Streams(output).at(0);
    const int width = std::stoi(preset.width);
    const int height = std::stoi(preset.height);
    EXPECT_EQ(video.at("width"), preset.width);
    EXPECT_EQ(video.at("height"), preset.height);
    EXPECT_EQ(video.at("display_aspect_ratio"), preset.displayAspect);

    // The last line holds the bounds of the non-black picture over all frames.
    const test::ToolResult detected =
        RunTool(kFFmpeg, {"-hide_banner", "-i", PathToUtf8(output), "-vf",
                          "cropdetect=limit=24:round=2", "-f", "null", "-"});
    const std::size_t at = detected.output.rfind("crop=");
    ASSERT_NE(at, std::string::npos) << detected.output;
    int activeWidth = 0, activeHeight = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(detected.output.c_str() + at, "crop=%d:%d:%d:%d", &activeWidth,
                          &activeHeight, &x, &y),
              4);
    const double shown = activeWidth * Ratio(video.at("sample_aspect_ratio")) / activeHeight;
    EXPECT_NEAR(shown / c.displayed, 1.0, 0.02) << "crop=" << activeWidth << ":" << activeHeight
                                                << " sar " << video.at("sample_aspect_ratio");
    // Fitted, not merely shaped right: it fills the frame one way and stands in the middle.
    EXPECT_TRUE(activeWidth >= width - 4 || activeHeight >= height - 4)
        << activeWidth << "x" << activeHeight;
    EXPECT_LE(std::abs(2 * x + activeWidth - width), 4) << x;
    EXPECT_LE(std::abs(2 * y + activeHeight - height), 4) << y;
  }
}

const ShapeCase kShapeCases[] = {
    {"Wide", "color=c=white:size=1280x720:rate=25:duration=1", false, 16.0 / 9, {0, 2, 4}},
    {"FourByThree", "color=c=white:size=640x480:rate=25:duration=1", false, 4.0 / 3, {1, 3, 5}},
    {"UprightPhone", "color=c=white:size=720x1280:rate=30:duration=1", false, 9.0 / 16, {0, 2, 4}},
    {"RotatedUpright", "color=c=white:size=1280x720:rate=30:duration=1", true, 9.0 / 16, {1, 3, 5}},
    // A 16:9 DVD: a 720x576 frame of wide pixels.
    {"AnamorphicDvd",
     "color=c=white:size=720x576:rate=25:duration=1,setsar=64/45",
     false,
     16.0 / 9,
     {1, 2, 5}},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, SourceShape, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A source with a picture and no sound, converted with the list for silent sources: a silent
// stereo track at the preset's sample rate that ends with the picture.
TEST_F(EndToEnd, ASilentSourceGetsASilentStereoTrackAsLongAsItsPicture) {
  const std::string source =
      MakeClip("silent.avi",
               {"-f", "lavfi", "-i", "testsrc=duration=1:size=160x120:rate=25", "-c:v", "mpeg4"});
  for (int preset : {1, 4}) {
    SCOPED_TRACE("preset " + std::to_string(preset));
    // With the duration the first start's log tells of this clip, as a row gives it.
    const auto streams =
        EncodedStreams(preset, source, folder_ / ("out-" + std::to_string(preset) + ".mp4"),
                       SourceSound::Absent, "00:00:01.00");
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].at("codec_name"), "h264");
    const auto& audio = streams[1];
    EXPECT_EQ(audio.at("codec_type"), "audio");
    EXPECT_EQ(audio.at("codec_name"), "aac");
    EXPECT_EQ(audio.at("channels"), "2");
    EXPECT_EQ(audio.at("sample_rate"), kPresetCases[preset].sampleRate);
    const double pictureSeconds = std::stod(streams[0].at("duration"));
    EXPECT_NEAR(pictureSeconds, 1.0, 0.05);
    // Within one frame of the picture.
    EXPECT_NEAR(std::stod(audio.at("duration")), pictureSeconds, 1 / 29.97);
  }
}

// A source whose sound starts half a second after its picture, as a camera's or a cut recording's
// may: the output's sound is padded from the start, so that both tracks start and end together
// (within one frame), on every version of the encoder.
TEST_F(EndToEnd, SoundThatStartsLateKeepsItsPlaceBesideThePicture) {
  const std::string source = MakeClip(
      "late sound.mkv",
      {"-f", "lavfi", "-i", "testsrc=duration=3:size=320x240:rate=25", "-itsoffset", "0.5", "-f",
       "lavfi", "-i", "sine=frequency=440:duration=2.5", "-c:v", "mpeg4", "-c:a", "aac"});
  const auto late = Streams(source);
  ASSERT_EQ(late.size(), 2u);
  ASSERT_GT(std::stod(late[1].at("start_time")), 0.4) << "the sound does not start late";
  for (int preset : {1, 4}) {
    SCOPED_TRACE("preset " + std::to_string(preset));
    const auto streams = EncodedStreams(
        preset, source, folder_ / ("out-" + std::to_string(preset) + ".mp4"), SourceSound::Present);
    ASSERT_EQ(streams.size(), 2u);
    const double frame = 1 / 29.97;
    EXPECT_NEAR(std::stod(streams[1].at("start_time")), std::stod(streams[0].at("start_time")),
                frame);
    EXPECT_NEAR(std::stod(streams[0].at("duration")), 3.0, frame);
    EXPECT_NEAR(std::stod(streams[1].at("duration")), std::stod(streams[0].at("duration")), frame);
  }
}

// The times of the output's frames that turn bright after a dark one (the picture's mean
// brightness), at the preset's constant frame rate from 0.
std::vector<double> FlashTimes(const std::filesystem::path& output, double frameRate,
                               const std::filesystem::path& scratch) {
  const test::ToolResult decoded = RunTool(
      kFFmpeg, {"-v", "error", "-y", "-i", PathToUtf8(output), "-an", "-vf", "scale=1:1:flags=area",
                "-pix_fmt", "gray", "-f", "rawvideo", PathToUtf8(scratch)});
  EXPECT_EQ(decoded.exitCode, 0) << decoded.output;
  const std::string brightness = ReadFile(scratch);
  std::vector<double> times;
  for (std::size_t frame = 0; frame < brightness.size(); ++frame) {
    const auto bright = [&](std::size_t at) {
      return static_cast<unsigned char>(brightness[at]) > 128;
    };
    if (bright(frame) && (frame == 0 || !bright(frame - 1))) times.push_back(frame / frameRate);
  }
  return times;
}

// A change of frame rate keeps each moment of the picture where it was, within half a frame of the
// output (its sound keeps its timestamps): a phone's 30 frames a second or a camera's 60 in a PAL
// or an NTSC frame rate. The source flashes white at 0.5 s and 1.5 s.
TEST_F(EndToEnd, APictureKeepsItsTimeThroughAChangeOfFrameRate) {
  struct Case {
    const char* sourceRate;
    int preset;
    double frameRate;
  };
  for (const Case& c : {Case{"30", 2, 25.0}, Case{"60", 5, 29.97}}) {
    SCOPED_TRACE(std::string(c.sourceRate) + " frames a second, preset " +
                 std::to_string(c.preset));
    const std::string size = ":s=160x120:r=" + std::string(c.sourceRate) + ":d=2";
    const std::string source =
        MakeClip("flashes-" + std::string(c.sourceRate) + ".mkv",
                 {"-f", "lavfi", "-i",
                  "color=c=0x303030" + size + "[dark];color=c=white" + size +
                      "[white];[dark][white]overlay=enable='lt(mod(t+0.5,1),0.1)'",
                  "-c:v", "mpeg4", "-q:v", "3"});
    const std::filesystem::path output = folder_ / ("out-" + std::to_string(c.preset) + ".mp4");
    const auto streams = EncodedStreams(c.preset, source, output, SourceSound::Absent);
    ASSERT_FALSE(streams.empty());
    EXPECT_NEAR(std::stod(streams[0].at("start_time")), 0.0, 0.001);
    const double halfFrame = 0.5 / c.frameRate + 0.001;
    EXPECT_NEAR(std::stod(streams[0].at("duration")), 2.0, halfFrame);
    const std::vector<double> flashes = FlashTimes(output, c.frameRate, folder_ / "frames.raw");
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_NEAR(flashes[0], 0.5, halfFrame);
    EXPECT_NEAR(flashes[1], 1.5, halfFrame);
  }
}

// A name full of what a shell or a command line treats specially. Windows refuses " and | in
// file names (its programs' command lines are where quoting matters there).
std::string SpecialName() {
  std::string name = "clip $HOME `id` \"quoted\" 'single' ;&| ^%PATH% %DEST% Grüße 映画.avi";
  if (platform::EncoderFileName().ends_with(".exe"))
    std::erase_if(name, [](char c) { return c == '"' || c == '|'; });
  return name;
}

// Sources that must convert, and sources that must end as an error row, without touching the
// source. Streams may stand in any order: the first picture and the first sound are taken. The PSP
// preset is the quickest.
TEST_F(EndToEnd, EachSourceEndsWithItsOwnTruthfulStatus) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;  // empty: a text file, no video at all
    const char* status;
  };
  test::WriteFile(folder_ / "subtitles.srt", "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n");
  const std::vector<std::string> picture = {"-f", "lavfi", "-i",
                                            "testsrc=duration=1:size=160x120:rate=25"};
  const std::vector<std::string> sound = {"-f", "lavfi", "-i", "sine=duration=1"};
  const std::vector<std::string> shortSound = {"-f", "lavfi", "-i",
                                               "sine=frequency=880:duration=0.3"};
  const std::vector<std::string> subtitles = {"-i", PathToUtf8(folder_ / "subtitles.srt")};
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const std::vector<std::string> codecs = {"-c:v", "mpeg4", "-c:a", "mp2"};
  const std::vector<Case> cases = {
      {SpecialName(), join({picture, sound, codecs}), "Converted"},
      {"-starts with a dash.avi", join({picture, sound, codecs}), "Converted"},
      {"subtitles before the sound.mkv",
       join({picture, subtitles, sound, {"-map", "0:v", "-map", "1:s", "-map", "2:a"}, codecs}),
       "Converted"},
      {"sound before the picture.mkv",
       join({picture, sound, {"-map", "1:a", "-map", "0:v"}, codecs}), "Converted"},
      {"two sounds.mkv",
       join({picture, sound, shortSound, {"-map", "0:v", "-map", "1:a", "-map", "2:a"}, codecs}),
       "Converted"},
      // A picture without sound gets a silent track.
      {"no sound.avi", join({picture, {"-c:v", "mpeg4"}}), "Converted"},
      {"no picture.avi", join({sound, {"-c:a", "mp2"}}), "Error: Cannot convert this file"},
      {"not a video.avi", {}, "Error: Cannot convert this file"},
  };
  for (const Case& c : cases) {
    const std::string source = c.arguments.empty() ? PathToUtf8(folder_ / Utf8ToPath(c.name))
                                                   : MakeClip(c.name, c.arguments);
    if (c.arguments.empty()) test::WriteFile(Utf8ToPath(source), "just some text");
    batch_.AddRow(source);
  }
  std::vector<std::string> before;
  for (const auto& row : batch_.rows) before.push_back(ReadFile(Utf8ToPath(row.caption)));

  Convert(4);
  for (std::size_t at = 0; at < cases.size(); ++at) {
    SCOPED_TRACE(cases[at].name);
    EXPECT_EQ(batch_.rows[at].status, cases[at].status);
    EXPECT_EQ(ReadFile(Utf8ToPath(batch_.rows[at].caption)), before[at]);
    const std::filesystem::path output = Output(ExtractFileBaseName(Utf8ToPath(cases[at].name)));
    const bool converted = std::string(cases[at].status) == "Converted";
    EXPECT_EQ(std::filesystem::exists(output), converted);
    if (!converted) continue;
    const auto streams = Streams(output);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].at("codec_name"), "h264");
    EXPECT_EQ(streams[1].at("codec_name"), "aac");
    // Of two sounds, the first (one second long, not the short one) is taken.
    EXPECT_GT(std::stod(streams[1].at("duration")), 0.8);
    // A silent track ends with the picture (within a frame).
    if (std::string_view(cases[at].name) == "no sound.avi") {
      EXPECT_NEAR(std::stod(streams[1].at("duration")), std::stod(streams[0].at("duration")),
                  1 / 29.97);
    }
  }
}

// Two encoders side by side, each with its own log: a source without sound is converted again
// with a silent track while the other row converts, and two sources of one name get two outputs.
TEST_F(EndToEnd, TwoFilesAtOnceEachEndAsTheyWouldOneByOne) {
  const std::vector<std::string> picture = {"-f", "lavfi", "-i",
                                            "testsrc=duration=1:size=160x120:rate=25"};
  std::vector<std::string> withSound = picture;
  for (const char* argument : {"-f", "lavfi", "-i", "sine=duration=1", "-c:v", "mpeg4"}) {
    withSound.push_back(argument);
  }
  std::vector<std::string> silent = picture;
  silent.insert(silent.end(), {"-c:v", "mpeg4"});
  std::filesystem::create_directories(folder_ / "other");
  batch_.AddRow(MakeClip("clip.avi", withSound));
  batch_.AddRow(MakeClip("no sound.avi", silent));
  batch_.AddRow(MakeClip("other/clip.avi", withSound));
  batch_.filesAtOnce = 2;
  Convert(4);
  EXPECT_EQ(batch_.Statuses(), std::vector<std::string>(3, "Converted"));
  for (const char* name : {"clip", "no sound", "clip (2)"}) {
    SCOPED_TRACE(name);
    const auto streams = Streams(Output(name));
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].at("codec_name"), "h264");
    EXPECT_EQ(streams[1].at("codec_name"), "aac");
  }
}

TEST_F(EndToEnd, TheDurationProbeTellsEachSourcesDurationAndPassesOverWhatItCannotOpen) {
  const std::vector<std::string> picture = {"-f", "lavfi", "-i",
                                            "testsrc=duration=2:size=160x120:rate=25"};
  const std::string two = MakeClip("two.avi", picture);
  test::WriteFile(folder_ / "text.avi", "just some text");
  const std::string three =
      MakeClip("three.mkv", {"-f", "lavfi", "-i", "testsrc=duration=3.5:size=160x120:rate=25"});
  // The probes at the test's own priority: at the lowest, beside other work on every core, they
  // would wait for their turn as long as that work lasts.
  class NormalPriority : public System {
    std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch& l) override {
      platform::ProcessLaunch normal = l;
      normal.lowPriority = false;
      return System::StartProcess(normal);
    }
  } normalPriority;
  std::map<int, std::optional<int>> found;
  DurationProbe probe(normalPriority, Encoder(), folder_ / "ffmpeg", folder_ / "probe.txt",
                      [&](int row, std::optional<SourceStreams> streams) {
                        found[row] =
                            streams && streams->trusted ? streams->DurationSeconds() : std::nullopt;
                      });
  // The text file stops the encoder: the source after it is asked again. The folder is no file.
  probe.Start({two, PathToUtf8(folder_ / "text.avi"), three, PathToUtf8(folder_.Path())});
  probe.Poll();
  // Ten minutes at most, as a machine busy with other work may need.
  for (int tries = 0; tries < 60000 && probe.Handle() != platform::kNoWaitHandle; ++tries) {
    normalPriority.WaitForHandles({probe.Handle()}, 10);
    probe.Poll();
  }
  EXPECT_EQ(found, (std::map<int, std::optional<int>>{{0, 2}, {1, std::nullopt}, {2, 3}}));
}

}  // namespace
}  // namespace tb
