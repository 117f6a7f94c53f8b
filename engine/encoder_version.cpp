/*
 * Takes the first line from the encoder's version output and judges from the whole output whether
 * the encoder comes before 4.1. The release number decides where one can be read; otherwise the
 * libavutil number does. When neither can be read, the answer is false.
 */
#include "engine/encoder_version.h"

#include <optional>
#include <utility>

namespace tb {
namespace {

using Version = std::pair<int, int>;

constexpr Version kOldestDriven{4, 1};
// libavutil's version in FFmpeg 4.1.
constexpr Version kOldestDrivenUtilities{56, 22};

// "major.minor" at the start of the text, with blanks allowed after the dot ("56. 22.100").
std::optional<Version> MajorMinor(std::string_view text) {
  int numbers[2] = {0, 0};
  std::size_t at = 0;
  for (int part = 0; part < 2; ++part) {
    if (part == 1) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      for (++at; at < text.size() && text[at] == ' ';) ++at;
    }
    const std::size_t start = at;
    // Six digits at most keep the number inside an int. A seventh digit in the major number stands
    // where the dot must be, so that text is refused.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6; ++at) {
      numbers[part] = numbers[part] * 10 + (text[at] - '0');
    }
    if (at == start) return std::nullopt;
  }
  return Version{numbers[0], numbers[1]};
}

// The text after the first "word" on a line of its own start, blanks skipped.
std::optional<std::string_view> AfterLineStart(std::string_view output, std::string_view word) {
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = std::min(output.find_first_of("\r\n", at), output.size());
    std::string_view line = output.substr(at, end - at);
    if (line.starts_with(word)) {
      line.remove_prefix(word.size());
      // On a line with nothing but blanks after the word, the search gives npos; the minimum turns
      // that into an empty view, where substr would throw.
      return line.substr(std::min(line.find_first_not_of(' '), line.size()));
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::string EncoderVersionLine(std::string_view versionOutput) {
  return std::string(versionOutput.substr(0, versionOutput.find_first_of("\r\n")));
}

bool PredatesFFmpeg41(std::string_view versionOutput) {
  if (const auto named = AfterLineStart(versionOutput, "ffmpeg version ")) {
    std::string_view version = *named;
    if (version.starts_with('n')) version.remove_prefix(1);
    // Pairs compare the major number first: "4.0.2" is {4, 0} and comes before {4, 1}, "10.0" does
    // not. A name without a leading number falls through to libavutil.
    if (const auto release = MajorMinor(version)) return *release < kOldestDriven;
  }
  if (const auto utilities = AfterLineStart(versionOutput, "libavutil")) {
    if (const auto version = MajorMinor(*utilities)) return *version < kOldestDrivenUtilities;
  }
  return false;
}

}  // namespace tb
