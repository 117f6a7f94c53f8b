/*
 * Words a row's outcome at two levels: a short status from RowStatusText, and the reason behind an
 * error from ReasonLines. ReasonWords joins those lines into one text, and ReasonText falls back
 * on the failure's own words when there are none. What the engine found out itself takes
 * precedence over the lines gathered in the outcome. FailureText serves both levels, so a change
 * to its wording shows in the status as well as in the reason.
 */
#include "texts/row_status_text.h"

namespace tb {
namespace {

constexpr const char* kStatusErrorPrefix = "Error: ";
constexpr const char* kEncoderTooOld = "This FFmpeg is too old: 4.1 or later is needed";

// What the engine found out itself, put into words, where that is why the row failed; empty where
// the encoder's or the system's own words tell it.
std::string FindingText(const RowOutcome& outcome) {
  if (outcome.kind == RowOutcomeKind::Failed) {
    // A vanished source outranks both the failure's code and the finding, so none of the texts
    // below is used for it.
    if (outcome.sourceGone) return "the source does not exist";
    switch (outcome.failure.reason) {
      case FailureReason::NoThread:
      case FailureReason::NoLogFolder:
        return FailureText(outcome.failure);
      // Other failure codes add nothing here; the finding below may still explain the row, and if
      // it is None the result is empty.
      default:
        break;
    }
  }
  switch (outcome.finding) {
    case RowFinding::None:
      return {};
    case RowFinding::NotAFile:
      return "the source is a folder, a device or a pipe, not a file";
    case RowFinding::ListOfOtherFiles:
      return "the source is a list of other files (a playlist), not a video";
    case RowFinding::EncoderNotFound:
      return "FFmpeg was found neither in the folder \"ffmpeg\" beside the program nor on the "
             "search path (PATH): install FFmpeg, or put it into that folder";
    case RowFinding::EncoderNotStarted:
      return "the encoder could not be started";
    case RowFinding::OutputGone:
      return "the file being written was deleted before it was finished, or its folder was";
  }
  return {};
}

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
    case FailureReason::IncompleteOutput:
      return "The converted file is incomplete";
    case FailureReason::EncoderStalled:
      return "The encoder made no progress for 5 minutes";
    case FailureReason::EncoderFailed:
      return "The encoder failed (exit code " + std::to_string(failure.exitCode) + ")";
    case FailureReason::EncoderEndedUnexpectedly:
      return "The encoder ended unexpectedly";
    case FailureReason::EncoderTooOld:
      return kEncoderTooOld;
    case FailureReason::NoThread:
      // Only the thread failure combines fixed words with the message; the folder failure below it
      // leaves the message out.
      return "no thread could be started for the file: " + failure.message;
    case FailureReason::NoLogFolder:
      return "Cannot make a folder for the encoder's log in the temporary folder";
    // These two have no wording of their own: the message is the whole text, and it is empty if
    // the message is.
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
      // The prefix is a plain character pointer, and two of those cannot be added, hence the
      // std::string. For Failed below, FailureText already returns one.
      return std::string(kStatusErrorPrefix) + "Not a video file";
    case RowOutcomeKind::NoEncoder:
      return std::string(kStatusErrorPrefix) + "Cannot find FFmpeg";
    case RowOutcomeKind::Failed:
      return kStatusErrorPrefix + FailureText(outcome.failure);
  }
  return {};
}

// BatchCounts::Count and ReasonSentence group the same three kinds as errors; a new kind of error
// has to be entered in all three places.
bool IsError(const RowOutcome& outcome) {
  return outcome.kind == RowOutcomeKind::Failed || outcome.kind == RowOutcomeKind::NotAVideoFile ||
         outcome.kind == RowOutcomeKind::NoEncoder;
}

std::vector<std::string> ReasonLines(const RowOutcome& outcome) {
  if (!IsError(outcome)) return {};
  std::string found = FindingText(outcome);
  // A finding replaces the outcome's lines, it is not put in front of them; the lines are used
  // only when FindingText has nothing to say.
  if (found.empty()) return outcome.reasonLines;
  return {std::move(found)};
}

std::string ReasonWords(const RowOutcome& outcome) {
  std::string words;
  for (const std::string& line : ReasonLines(outcome)) words += (words.empty() ? "" : "\n") + line;
  return words;
}

std::string ReasonText(const RowOutcome& outcome) {
  // Only a Failed row has a failure to fall back on. A NotAVideoFile or NoEncoder row without
  // words gives an empty text.
  std::string words = ReasonWords(outcome);
  // Where there are no more words, the failure's own are the reason.
  if (words.empty() && outcome.kind == RowOutcomeKind::Failed) return FailureText(outcome.failure);
  return words;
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

std::string DriveFitText(const RowOutcome& outcome) {
  // A row that failed on the drive's limit may carry the same rates, but ReasonSentence reports
  // them there.
  if (outcome.kind != RowOutcomeKind::Converted || !outcome.fittedToDrive) return {};
  return "Fitted to the drive: " + MegabitsText(outcome.fittedToDrive->videoBitRate);
}

std::string MegabitsText(std::uint64_t bitsPerSecond) {
  // Adding half a tenth before the whole-number division rounds to the nearest tenth: 1250000
  // gives 13 and "1.3 Mbit/s", 1249999 gives 12 and "1.2 Mbit/s". The carry works out too: 9960000
  // gives 100 and "10.0 Mbit/s". Rates below 50000 read as "0.0 Mbit/s".
  const std::uint64_t tenths = (bitsPerSecond + 50000) / 100000;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " Mbit/s";
}

}  // namespace tb
