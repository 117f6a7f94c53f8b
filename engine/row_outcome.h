#pragma once
// How a row of a batch ended, as the engine tells it: a kind, and for a failure the reason's code
// with whatever words the encoder or the system gave. The words shown for it are the front ends'
// (texts/row_status_text.h).

#include <cstdint>
#include <filesystem>
#include <string>

namespace tb {

enum class RowOutcomeKind {
  Converted,
  Failed,
  Stopped,
  // The source is a folder, a device, a pipe or a list of other files.
  NotAVideoFile,
  // No encoder was found beside the program or on the search path.
  NoEncoder,
  // The batch never reached the row (told by a front end, never by the engine).
  NotConverted,
};

enum class FailureReason {
  CannotConvertFile,
  CannotFindFile,
  CannotStartEncoder,
  DurationUnknown,
  DurationEmpty,
  TooLargeForDrive,
  EncoderDidNotFinish,
  // The encoder ended with a code other than 0; the code is in exitCode.
  EncoderFailed,
  EncoderEndedUnexpectedly,
  // The encoder is an FFmpeg older than the engine drives (4.1); its version line is the reason.
  EncoderTooOld,
  // A message the encoder wrote that ends the row; its words are in message.
  EncoderMessage,
  // An error of the run itself (a file that cannot be read, a stop that is refused); its words are
  // in message.
  RunError,
};

struct RowFailure {
  FailureReason reason = FailureReason::CannotConvertFile;
  std::string message;
  int exitCode = 0;

  friend bool operator==(const RowFailure&, const RowFailure&) = default;
};

struct RowOutcome {
  // An outcome that nobody has set never reads as a conversion.
  RowOutcomeKind kind = RowOutcomeKind::NotConverted;
  // For Failed.
  RowFailure failure;
  // Why the row failed, in the encoder's own words where it gave any; empty where the failure
  // says all there is, and for a row that did not fail.
  std::string reason;
  // For Failed: the source was gone by the time the row was judged.
  bool sourceGone = false;
  // The row's whole encoder log, kept in the program's own temporary folder for whoever wants to
  // read it (and to delete it when the row goes); empty when no encoder ran for the row.
  std::filesystem::path log;
  // Where the row's output was written (or would have been); empty when it never got so far.
  std::filesystem::path destination;
  std::uint32_t elapsedMilliseconds = 0;
};

}  // namespace tb
