/*
 * Finds the one sentence that best explains a failed row, then adds the technical words behind it.
 * ReasonSentence tries its sources in a fixed order: the outcome's kind, a vanished source or
 * output, a drive limit or an encoder that is too old, the recognised cause, and last the
 * failure's code. The first that applies wins, so moving a test changes what users read.
 * ExplainedReasonLines puts that sentence ahead of the lines from ReasonLines, and
 * ExplainedReasonText joins them.
 */
#include "texts/reason_sentence.h"

#include "texts/row_status_text.h"

namespace tb {
namespace {

constexpr const char* kGone = "The file is no longer there";
constexpr const char* kTooLarge = "The file is too large for this drive";

// What the encoder's or the system's words told (engine/encoder_messages.h) says more than the
// failure's code: a source without picture and a damaged one both leave no output behind.
std::string CauseSentence(FailureCause cause) {
  switch (cause) {
    case FailureCause::Unknown:
      // Empty means that no cause was recognised; ReasonSentence then falls back to the failure's
      // code.
      return {};
    case FailureCause::NoPicture:
      return "The file holds sound only: there is no picture to convert";
    case FailureCause::DriveFull:
      return "The drive is full";
    case FailureCause::FileTooLarge:
      return kTooLarge;
    case FailureCause::AccessRefused:
      return "The program may not read the file, or may not write into the output folder";
    case FailureCause::DamagedSource:
      return "The file is damaged or is not a video";
    case FailureCause::EncoderLacksCodec:
      return "This FFmpeg lacks an encoder that the preset needs (H.264 or AAC)";
    case FailureCause::EncoderRefusedSettings:
      // Its own line, which follows, tells why.
      return "This FFmpeg's encoder refused the preset's settings (H.264 or AAC)";
  }
  return {};
}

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
      // Used when the outcome carries no fitted bit rates; with them, ReasonSentence builds a
      // longer sentence that names the rates.
      return std::string(kTooLarge) + ": its drive holds at most 4 GB a file";
    case FailureReason::EncoderDidNotFinish:
      return "FFmpeg stopped before it had finished the file";
    case FailureReason::IncompleteOutput:
      return "The file FFmpeg wrote is not a whole video of the source's length: it was cut short, "
             "or the drive lost part of it";
    case FailureReason::EncoderStalled:
      return "FFmpeg made no progress for 5 minutes and was stopped: the file may be damaged, or "
             "the encoder hung";
    case FailureReason::EncoderFailed:
      return "FFmpeg ended with an error (exit code " + std::to_string(failure.exitCode) + ")";
    case FailureReason::EncoderEndedUnexpectedly:
      return "FFmpeg ended unexpectedly: it crashed, or another program ended it";
    case FailureReason::EncoderTooOld:
      // Borrowed from the status text, so that the version needed is stated in one place.
      return FailureText(failure);
    case FailureReason::EncoderMessage:
      return "FFmpeg reported an error";
    case FailureReason::RunError:
    case FailureReason::NoThread:
    case FailureReason::NoLogFolder:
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
  // Tested ahead of the failure's code: a row that failed with an exit code because its source
  // vanished reads as gone, not as an encoder error.
  if (outcome.sourceGone) return kGone;
  if (outcome.finding == RowFinding::OutputGone) {
    return "The output folder, or the file being written in it, was deleted";
  }
  // A drive's limit that the engine foresaw, or an encoder it cannot drive, says more than any
  // line.
  const auto& fit = outcome.fittedToDrive;
  if (outcome.failure.reason == FailureReason::TooLargeForDrive && fit) {
    return "The film is too long for this drive, which holds at most 4 GB a file: its picture "
           "would get " +
           MegabitsText(fit->videoBitRate) + ", less than the " + MegabitsText(fit->lowestBitRate) +
           " that this preset goes down to";
  }
  // Must stay ahead of the cause: otherwise a drive-limit row whose cause is FileTooLarge would
  // get the shorter sentence, without the 4 GB.
  if (outcome.failure.reason == FailureReason::TooLargeForDrive ||
      outcome.failure.reason == FailureReason::EncoderTooOld) {
    return FailureSentence(outcome.failure);
  }
  // With the cause DriveFull and the reason EncoderFailed, the user reads that the drive is full;
  // the exit code is used only when the cause is Unknown.
  if (std::string sentence = CauseSentence(outcome.cause); !sentence.empty()) return sentence;
  return FailureSentence(outcome.failure);
}

std::vector<std::string> ExplainedReasonLines(const RowOutcome& outcome) {
  std::string sentence = ReasonSentence(outcome);
  // Rows that did not fail have no sentence, so they get no lines at all, whatever else the
  // outcome holds.
  if (sentence.empty()) return {};
  // The failure's code alone says no more than the sentence; other words may.
  std::vector<std::string> lines{std::move(sentence)};
  // ReasonLines returns a vector by value, which lives until the loop ends, so its strings can be
  // moved out.
  for (std::string& line : ReasonLines(outcome)) lines.push_back(std::move(line));
  return lines;
}

std::string ExplainedReasonText(const RowOutcome& outcome) {
  std::string text;
  for (const std::string& line : ExplainedReasonLines(outcome)) {
    // The break goes before a line, not after it, so the text does not end in an empty line.
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

}  // namespace tb
