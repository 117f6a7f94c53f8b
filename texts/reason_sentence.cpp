#include "texts/reason_sentence.h"

#include <array>
#include <string_view>

#include "texts/row_status_text.h"

namespace tb {
namespace {

struct KnownLine {
  std::string_view part;  // case-sensitive, anywhere in the reason's words
  const char* sentence;
};

constexpr const char* kSoundOnly = "The file holds sound only: there is no picture to convert";
constexpr const char* kGone = "The file is no longer there";
constexpr const char* kDriveFull = "The drive is full";
constexpr const char* kTooLarge = "The file is too large for this drive";
constexpr const char* kRefused =
    "The program may not read the file, or may not write into the output folder";
constexpr const char* kDamaged = "The file is damaged or is not a video";
constexpr const char* kNoEncoderInFFmpeg =
    "This FFmpeg lacks an encoder that the preset needs (H.264 or AAC)";
// The encoder is there but would not open with the preset's settings: an x264 built for 10-bit
// pictures only refuses Main profile, for example. Its own line, which follows, tells why.
constexpr const char* kEncoderRefusedSettings =
    "This FFmpeg's encoder refused the preset's settings (H.264 or AAC)";

// What the encoder (or the engine) wrote tells more than the failure's code: a source without
// picture and a damaged one both leave no output behind. The first part found, in this order,
// decides.
constexpr std::array<KnownLine, 14> kKnownLines{{
    {"Stream map '0:v:0' matches no streams", kSoundOnly},
    {"No space left on device", kDriveFull},
    {"There is not enough space on the disk", kDriveFull},
    {"File too large", kTooLarge},
    {"Permission denied", kRefused},
    {"Access is denied", kRefused},
    {"Operation not permitted", kRefused},
    {"Read-only file system", kRefused},
    {"Invalid data found when processing input", kDamaged},
    {"ould not find codec parameters", kDamaged},
    {"moov atom not found", kDamaged},
    {"unspecified frame size", kDamaged},
    {"Unknown encoder", kNoEncoderInFFmpeg},
    {"Error while opening encoder", kEncoderRefusedSettings},
}};

std::string FailureSentence(const RowFailure& failure) {
  switch (failure.reason) {
    case FailureReason::CannotConvertFile:
      return "FFmpeg could not convert the file";
    case FailureReason::CannotFindFile:
      return kGone;
    case FailureReason::CannotStartEncoder:
      return "FFmpeg could not be started";
    case FailureReason::DurationUnknown:
      return "FFmpeg cannot tell how long the file lasts: it is damaged or is not a video";
    case FailureReason::DurationEmpty:
      return "The file lasts no time at all: there is nothing to convert";
    case FailureReason::TooLargeForDrive:
      return std::string(kTooLarge) + ": its drive holds at most 4 GB a file";
    case FailureReason::EncoderDidNotFinish:
      return "FFmpeg stopped before it had finished the file";
    case FailureReason::EncoderFailed:
      return "FFmpeg ended with an error (exit code " + std::to_string(failure.exitCode) + ")";
    case FailureReason::EncoderEndedUnexpectedly:
      return "FFmpeg ended unexpectedly: it crashed, or another program ended it";
    case FailureReason::EncoderTooOld:
      return FailureText(failure);
    case FailureReason::EncoderMessage:
      return "FFmpeg reported an error";
    case FailureReason::RunError:
      return "The system refused a step of the conversion";
  }
  return "FFmpeg could not convert the file";
}

}  // namespace

std::string ReasonSentence(const RowOutcome& outcome) {
  switch (outcome.kind) {
    case RowOutcomeKind::Converted:
    case RowOutcomeKind::Stopped:
    case RowOutcomeKind::NotConverted:
      return {};
    case RowOutcomeKind::NotAVideoFile:
      return "The file is not a video";
    case RowOutcomeKind::NoEncoder:
      return "FFmpeg, which does the converting, is not installed";
    case RowOutcomeKind::Failed:
      break;
  }
  if (outcome.sourceGone) return kGone;
  // A drive's limit that the engine foresaw, or an encoder it cannot drive, says more than any
  // line.
  if (outcome.failure.reason == FailureReason::TooLargeForDrive ||
      outcome.failure.reason == FailureReason::EncoderTooOld) {
    return FailureSentence(outcome.failure);
  }
  const std::string words = outcome.reason + "\n" + outcome.failure.message;
  for (const KnownLine& known : kKnownLines) {
    if (words.find(known.part) != std::string::npos) return known.sentence;
  }
  return FailureSentence(outcome.failure);
}

std::string ExplainedReasonText(const RowOutcome& outcome) {
  const std::string sentence = ReasonSentence(outcome);
  if (sentence.empty()) return {};
  // The failure's code alone says no more than the sentence; the engine's words may.
  if (outcome.reason.empty()) return sentence;
  return sentence + "\n" + outcome.reason;
}

}  // namespace tb
