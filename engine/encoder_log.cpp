#include "engine/encoder_log.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/program_temp_folder.h"
#include "platform/text_routines.h"

namespace tb {
namespace {

// Case-sensitive substrings, in the order in which they win.
const std::vector<std::string_view> kErrorPatterns{
    ": No such file or directory",
    ": could not find codec parameters",
    "Could not find codec parameters for stream",
    ": unspecified frame size",
    ": Invalid data found when processing input",
    "Error while opening encoder for output stream",
    "Could not find input stream matching output stream",
    ": Invalid argument",
    ": audio conversion failed",
    "Could not write header for output file",
    ": Operation not permitted",
    "Invalid frame size",
    "Unknown encoder",
    kNoSoundInSource,
    "Stream map '0:v:0' matches no streams",  // a source without picture
};

}  // namespace

std::filesystem::path LogFilePath() {
  const std::filesystem::path folder = ProgramTempFolder();
  return folder.empty() ? folder : folder / "conversion_output1.txt";
}

const std::vector<std::string_view>& EncoderErrorPatterns() {
  return kErrorPatterns;
}

std::string NormalizeErrorText(std::string_view pattern) {
  std::string text;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    if (pattern.substr(at, 2) == ": ") {
      ++at;
      continue;
    }
    text += pattern[at];
  }
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

std::string FindEncoderError(std::string_view log) {
  // The final scan reads the whole log of a long film, megabytes of progress lines: a searcher
  // that skips ahead by the pattern's length is many times quicker than a plain find.
  using Searcher = std::boyer_moore_horspool_searcher<std::string_view::const_iterator>;
  static const std::vector<Searcher> searchers = [] {
    std::vector<Searcher> all;
    for (std::string_view pattern : kErrorPatterns)
      all.emplace_back(pattern.begin(), pattern.end());
    return all;
  }();
  for (std::size_t row = 0; row < kErrorPatterns.size(); ++row) {
    if (std::search(log.begin(), log.end(), searchers[row]) != log.end()) {
      return NormalizeErrorText(kErrorPatterns[row]);
    }
  }
  return {};
}

std::string ExtractProgressTime(std::string_view lines) {
  return TextBetween(lines, "time=", " bitrate=");
}

}  // namespace tb
