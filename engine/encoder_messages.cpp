#include "engine/encoder_messages.h"

#include <algorithm>
#include <array>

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

// Case-sensitive substrings of a message about an output file.
constexpr std::array<std::string_view, 2> kOutputFileErrors{"Error writing trailer",
                                                            "Error closing file"};

struct KnownPart {
  FailureCause cause;
  std::string_view part;  // case-sensitive, anywhere in the words
};

// What a failed row's words (the encoder's first error, its last lines, the system's refusal)
// tell more than the failure's code: a source without picture and a damaged one both leave no
// output behind. Grouped by cause, in FailureCause's order, which decides where words hold parts
// of two.
constexpr std::array<KnownPart, 14> kKnownParts{{
    {FailureCause::NoPicture, "Stream map '0:v:0' matches no streams"},
    {FailureCause::DriveFull, "No space left on device"},
    {FailureCause::DriveFull, "There is not enough space on the disk"},
    {FailureCause::FileTooLarge, "File too large"},
    {FailureCause::AccessRefused, "Permission denied"},
    {FailureCause::AccessRefused, "Access is denied"},
    {FailureCause::AccessRefused, "Operation not permitted"},
    {FailureCause::AccessRefused, "Read-only file system"},
    {FailureCause::DamagedSource, "Invalid data found when processing input"},
    {FailureCause::DamagedSource, "ould not find codec parameters"},
    {FailureCause::DamagedSource, "moov atom not found"},
    {FailureCause::DamagedSource, "unspecified frame size"},
    {FailureCause::EncoderLacksCodec, "Unknown encoder"},
    {FailureCause::EncoderRefusedSettings, "Error while opening encoder"},
}};

}  // namespace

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

bool IsOutputFileError(std::string_view message) {
  return std::any_of(kOutputFileErrors.begin(), kOutputFileErrors.end(),
                     [&](std::string_view part) { return message.find(part) != message.npos; });
}

FailureCause CauseIn(std::string_view words) {
  for (const KnownPart& known : kKnownParts) {
    if (words.find(known.part) != std::string_view::npos) return known.cause;
  }
  return FailureCause::Unknown;
}

bool Mentions(std::string_view words, FailureCause cause) {
  for (const KnownPart& known : kKnownParts) {
    if (known.cause == cause && words.find(known.part) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace tb
