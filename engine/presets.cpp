#include "engine/presets.h"

#include <array>

#include "engine/encoder_text.h"

namespace tb {
namespace {

struct Preset {
  const char* label;
  const char* frameRate;
  int width;
  int height;
  // The shape of the frame's pixels: the two TV frames are shown at 4:3, the others have square
  // pixels.
  int pixelAspectNumerator;
  int pixelAspectDenominator;
  const char* videoBitRate;
  const char* audioBitRate;
  const char* sampleRate;
  // What the stream declares and keeps to, so that a console's decoder can trust it: the lowest
  // H.264 level that the stream meets (ten times its number), and the peak rate and decoder buffer
  // in bits that it never exceeds.
  const char* level;
  const char* peakBitRate;
  const char* bufferBits;
  // x264's own preset: the speed whose picture is worth its processor time at this frame and rate
  // (measured by bench/picture_per_cpu.sh).
  const char* encoderSpeed;
  // What the console's decoder takes besides Main profile at the level.
  enum class Decoder { Full, Handheld } decoder;
};

// The labels say "48 kHz" for every preset, while the last four resample to 44100 Hz: the labels
// are display texts only.
//
// Levels (Main profile): 1920x1080 at 30.01 frames a second is 8160 macroblocks a frame and
// 244881 a second, with four frames in the decoder's buffer (two references and the B-frame
// pyramid), which level 4.0 holds and 3.1 does not; 1280x720 at 30.01 is 108036 macroblocks a
// second, just over 3.1's 108000, so 3.2; the two TV frames and the PSP's fit 3.0 (PAL's 40500 a
// second exactly); the Vita's 2040-macroblock frame needs 3.1. The PSP plays no more than 3.0,
// the PS3 and the Vita no more than 4.1. The peak rate is three times the average, and the buffer
// holds one second of it: both within every level's limits here, where a buffer of two seconds
// would push the PS3's two HD presets a level higher. x264 itself keeps its reference frames
// within the level's buffer.
using enum Preset::Decoder;
constexpr std::array<Preset, kPresetCount> kPresets{{
    {"Sony PS3 HD 1080p - 1920x1080, MPEG4 H.264, 5 Mbit/s - AAC, 320 Kbit/s, 48 kHz", "30.010000",
     1920, 1080, 1, 1, "5000000", "320000", "48000", "40", "15000000", "15000000", "faster", Full},
    {"Sony PS3 HD 720p - 1280x720, MPEG4 H.264, 3.5 Mbit/s - AAC, 192 Kbit/s, 48 kHz", "30.010000",
     1280, 720, 1, 1, "3500000", "192000", "48000", "32", "10500000", "10500000", "faster", Full},
    {"Sony PS3 PAL TV - 720x576, MPEG4 H.264, 1.5 Mbit/s - AAC, 128 Kbit/s, 48 kHz", "25.000000",
     720, 576, 16, 15, "1500000", "128000", "44100", "30", "4500000", "4500000", "faster", Full},
    {"Sony PS3 NTSC TV - 720x480, MPEG4 H.264, 1.5 Mbit/s - AAC, 128 Kbit/s, 48 kHz", "29.970000",
     720, 480, 8, 9, "1500000", "128000", "44100", "30", "4500000", "4500000", "faster", Full},
    {"Sony PSP - 480x272, MPEG4 H.264, 1.5 Mbit/s - AAC, 128 Kbit/s, 48 kHz", "29.970000", 480, 272,
     1, 1, "1500000", "128000", "44100", "30", "4500000", "4500000", "faster", Handheld},
    {"Sony PS Vita - 960x544, MPEG4 H.264, 1.5 Mbit/s - AAC, 128 Kbit/s, 48 kHz", "29.970000", 960,
     544, 1, 1, "1500000", "128000", "44100", "31", "4500000", "4500000", "faster", Full},
}};

// Comes before the fit: an interlaced frame scaled as it is shows its two fields as combs on every
// moving edge. Each frame the source marks interlaced becomes one whole frame, at the source's
// frame rate; a frame marked progressive passes untouched. The Windows build's encoder is FFmpeg
// 4.1, which has this filter and these options.
constexpr std::string_view kDeinterlaceFilter = "bwdif=mode=send_frame:deint=interlaced";

// Each frame of the output shows the source's frame nearest its time. The encoder's own conversion
// for "-r" alone lets the picture fall behind when it drops frames: up to a frame and a half (60 ms
// at 25 frames a second from a 30, 50 or 60 frame source, the sound ahead by that), with one or
// two frames more at the end; where it lowers the rate, it also repeats the last frame over. Every
// version from 4.1 on has this filter and its rounding.
std::string FrameRateFilter(const std::string& frameRate) {
  return "fps=" + frameRate;
}

// The sound follows its timestamps: gaps are filled with silence and overlaps trimmed, and a sound
// that starts after the picture is padded from the start, so that both tracks start together.
// FFmpeg 4.1 and 5.1 put this very resampler in front of the sound's filters for "-async 1"; 7.1
// has no such option, and there "-async 1" reaches only the resampler's own option, without the
// start ("first_pts"), so the filter is named here, alike for every version.
constexpr std::string_view kSoundSyncFilter = "aresample=async=1:first_pts=0";

bool IsValidIndex(int presetIndex) {
  return presetIndex >= 0 && presetIndex < kPresetCount;
}

// Fits the source's displayed picture into the frame and pads it with black (letterbox or
// pillarbox). The scale filter's "dar" is the source's displayed proportions (iw/ih*sar, an unknown
// sample aspect counted as square) after FFmpeg has already turned a source with rotation metadata
// upright, so anamorphic and phone sources keep their shape. The fit is worked out in display
// units, which differ from pixels in the TV frames, and rounded to even sizes for 4:2:0 chroma;
// setsar then flags the frame as the console is meant to show it. The single quotes keep the
// commas inside min() from splitting the filter chain.
std::string FitFilter(const Preset& preset) {
  const std::string width = std::to_string(preset.width);
  const std::string height = std::to_string(preset.height);
  const std::string numerator = std::to_string(preset.pixelAspectNumerator);
  const std::string denominator = std::to_string(preset.pixelAspectDenominator);
  const bool square = preset.pixelAspectNumerator == preset.pixelAspectDenominator;
  const std::string displayToPixels = square ? "" : "*" + denominator + "/" + numerator;
  const std::string pixelsToDisplay = square ? "" : "*" + numerator + "/" + denominator;
  return "scale=w='2*round(min(" + width + "," + height + "*dar" + displayToPixels +
         ")/2)':h='2*round(min(" + height + "," + width + pixelsToDisplay +
         "/dar)/2)',pad=" + width + ":" + height + ":(ow-iw)/2:(oh-ih)/2,setsar=" +
         (square ? std::string("1") : numerator + "/" + denominator);
}

// hours:minutes:seconds with a fraction, nothing else: text that FFmpeg reads as a time and that
// can never be taken for an option.
bool IsDurationText(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789:.") == std::string_view::npos &&
         EncoderTimeSeconds(text).has_value();
}

}  // namespace

std::string PresetLabel(int presetIndex) {
  return IsValidIndex(presetIndex) ? kPresets[presetIndex].label : "";
}

std::uint64_t PresetBitsPerSecond(int presetIndex) {
  if (!IsValidIndex(presetIndex)) return 0;
  return PresetVideoBitRate(presetIndex) + std::stoull(kPresets[presetIndex].audioBitRate);
}

std::uint64_t PresetVideoBitRate(int presetIndex) {
  return IsValidIndex(presetIndex) ? std::stoull(kPresets[presetIndex].videoBitRate) : 0;
}

FrameRate PresetFrameRate(int presetIndex) {
  if (!IsValidIndex(presetIndex)) return {};
  return FrameRateFromText(kPresets[presetIndex].frameRate).value_or(FrameRate{});
}

std::vector<std::string> BuildPresetArgumentList(int presetIndex, const std::string& source,
                                                 const std::string& destination, SourceSound sound,
                                                 std::string_view sourceDuration,
                                                 const OutputChoices& choices) {
  if (!IsValidIndex(presetIndex)) return {};
  const Preset& preset = kPresets[presetIndex];
  // A lower video rate lowers the peak rate and the buffer alike.
  const std::uint64_t presetVideo = std::stoull(preset.videoBitRate);
  const std::uint64_t video = choices.videoBitRate > 0 && choices.videoBitRate < presetVideo
                                  ? choices.videoBitRate
                                  : presetVideo;
  const auto scaled = [&](const char* bits) {
    return std::to_string(std::stoull(bits) * video / presetVideo);
  };
  const std::string frameRate = choices.frameRate ? choices.frameRate->Text() : preset.frameRate;
  std::vector<std::string> arguments{"-y", "-strict", "experimental", "-i", source};
  if (sound == SourceSound::Absent) {
    // A silent track from FFmpeg's own sound source, cut by -shortest where the picture ends. It
    // is endless unless the source's duration bounds it: FFmpeg 7 sometimes cuts it only a second
    // or more after the picture's end.
    if (IsDurationText(sourceDuration)) {
      arguments.insert(arguments.end(), {"-t", std::string(sourceDuration)});
    }
    arguments.insert(arguments.end(), {"-f", "lavfi", "-i",
                                       std::string("anullsrc=channel_layout=stereo:sample_rate=") +
                                           preset.sampleRate,
                                       "-map", "0:v:0", "-map", "1:a:0"});
  } else {
    arguments.insert(arguments.end(), {"-map", "0:v:0", "-map", "0:a:0"});
  }
  arguments.insert(arguments.end(),
                   {"-ss", "0.00", "-vcodec", "libx264", "-preset", preset.encoderSpeed,
                    "-profile:v", "main", "-level", preset.level, "-pix_fmt", "yuv420p"});
  if (preset.decoder == Handheld) {
    // The PSP's decoder is the strictest: streams known to play on it keep no B-frame as a
    // reference and use no weighted prediction (and no more than three references, which x264's
    // presets up to "medium" keep to).
    arguments.insert(arguments.end(), {"-b-pyramid", "none", "-wpredp", "0"});
  } else {
    // B-frames kept as references only in the strict form that Blu-ray discs use.
    arguments.insert(arguments.end(), {"-b-pyramid", "strict"});
  }
  const std::string pictureFilters =
      std::string(kDeinterlaceFilter) + "," + FrameRateFilter(frameRate) + "," + FitFilter(preset);
  arguments.insert(arguments.end(),
                   {"-r",       frameRate,
                    "-s",       std::to_string(preset.width) + "x" + std::to_string(preset.height),
                    "-b:v",     std::to_string(video),
                    "-maxrate", scaled(preset.peakBitRate),
                    "-bufsize", scaled(preset.bufferBits),
                    "-vf",      pictureFilters,
                    "-acodec",  "aac",
                    "-b:a",     preset.audioBitRate,
                    "-ar",      preset.sampleRate,
                    "-ac",      "2",
                    "-af",      std::string(kSoundSyncFilter),
                    "-f",       "mp4",
                    "-threads", "0"});
  if (sound == SourceSound::Absent) arguments.push_back("-shortest");
  // The consoles show a file's title tag where it has one, else its file name.
  if (!choices.title.empty())
    arguments.insert(arguments.end(), {"-metadata", "title=" + choices.title});
  arguments.push_back(destination);
  return arguments;
}

}  // namespace tb
