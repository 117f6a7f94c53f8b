#include "engine/encoder_log.h"

#include <vector>

#include "engine/program_temp_folder.h"

namespace tb {
namespace {

// Case-sensitive substrings, in the order in which they win. The scanner looks for them in each
// line of message text. Two are the beginnings that every FFmpeg from 4.1 to 7.1 writes: from 6.1
// on, the message no longer names the output stream or file ("Error while opening encoder -
// maybe incorrect parameters ...", "Could not write header (incorrect codec parameters ?): ...").
const std::vector<std::string_view> kErrorPatterns{
    ": No such file or directory",
    ": could not find codec parameters",
    "Could not find codec parameters for stream",
    ": unspecified frame size",
    ": Invalid data found when processing input",
    "Error while opening encoder",
    "Could not find input stream matching output stream",
    ": Invalid argument",
    ": audio conversion failed",
    "Could not write header",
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

}  // namespace tb
