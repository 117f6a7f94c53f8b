#include "texts/row_status_text.h"

namespace tb {
namespace {

constexpr const char* kStatusErrorPrefix = "Error: ";
constexpr const char* kEncoderTooOld = "This FFmpeg is too old: 4.1 or later is needed";

}  // namespace

std::string FailureText(const RowFailure& failure) {
  switch (failure.reason) {
    case FailureReason::CannotConvertFile:
      return "Cannot convert this file";
    case FailureReason::CannotFindFile:
      return "Cannot find the file";
    case FailureReason::CannotStartEncoder:
      return "Cannot start FFMPEG";
    case FailureReason::DurationUnknown:
      return "DURATION_UNKNOWN";
    case FailureReason::DurationEmpty:
      return "DURATION_EMPTY";
    case FailureReason::TooLargeForDrive:
      return "Too large for this drive (at most 4 GB per file)";
    case FailureReason::EncoderDidNotFinish:
      return "The encoder did not finish the file";
    case FailureReason::EncoderFailed:
      return "The encoder failed (exit code " + std::to_string(failure.exitCode) + ")";
    case FailureReason::EncoderEndedUnexpectedly:
      return "The encoder ended unexpectedly";
    case FailureReason::EncoderTooOld:
      return kEncoderTooOld;
    case FailureReason::EncoderMessage:
    case FailureReason::RunError:
      return failure.message;
  }
  return failure.message;
}

std::string RowStatusText(const RowOutcome& outcome) {
  switch (outcome.kind) {
    case RowOutcomeKind::Converted:
      return "Converted";
    case RowOutcomeKind::Stopped:
      return "Stopped";
    case RowOutcomeKind::NotConverted:
      return "Not converted";
    case RowOutcomeKind::NotAVideoFile:
      return std::string(kStatusErrorPrefix) + "Not a video file";
    case RowOutcomeKind::NoEncoder:
      return std::string(kStatusErrorPrefix) + "Cannot find FFmpeg";
    case RowOutcomeKind::Failed:
      return kStatusErrorPrefix + FailureText(outcome.failure);
  }
  return {};
}

bool IsError(const RowOutcome& outcome) {
  return outcome.kind == RowOutcomeKind::Failed || outcome.kind == RowOutcomeKind::NotAVideoFile ||
         outcome.kind == RowOutcomeKind::NoEncoder;
}

std::string ReasonText(const RowOutcome& outcome) {
  if (!IsError(outcome)) return {};
  // Where the engine has no more to say, the failure's own words are the reason.
  if (outcome.reason.empty() && outcome.kind == RowOutcomeKind::Failed) {
    return FailureText(outcome.failure);
  }
  return outcome.reason;
}

std::string RefusalText(BatchRefusal refusal) {
  switch (refusal) {
    case BatchRefusal::NoFilesToConvert:
      return "There are no files to convert!";
    case BatchRefusal::DestinationMissing:
      return "The destination folder does not exist!";
  }
  return {};
}

}  // namespace tb
