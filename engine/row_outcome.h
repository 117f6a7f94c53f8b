#pragma once
// How a row of a batch ended, as the engine tells it: a kind, and for a failure the reason's code
// with whatever words the encoder or the system gave, and what the engine made of them. The words
// shown for it are the front ends' (texts/row_status_text.h, texts/reason_sentence.h): the engine
// itself makes none.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
  // What the encoder left is no whole MP4 of the source's length, whatever its log says.
  IncompleteOutput,
  // The encoder wrote nothing, neither to its log nor to its output, for several minutes (a hung
  // decoder, a source that never ends) and was stopped.
  EncoderStalled,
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
  // The row got no thread to convert on (several files at once); the system's words are in
  // message.
  NoThread,
  // The program's own temporary folder, where the encoder's log goes, cannot be made.
  NoLogFolder,
};

struct RowFailure {
  FailureReason reason = FailureReason::CannotConvertFile;
  std::string message;
  int exitCode = 0;

  friend bool operator==(const RowFailure&, const RowFailure&) = default;
};

// What the engine itself found out about a row that did not convert, where no encoder's words
// tell it.
enum class RowFinding {
  None,
  // For NotAVideoFile: a folder, a device or a pipe, not a file of data.
  NotAFile,
  // For NotAVideoFile: a list of other files (a concat list, a playlist).
  ListOfOtherFiles,
  // For NoEncoder.
  EncoderNotFound,
  // For Failed: an encoder was asked for and the system did not start it.
  EncoderNotStarted,
  // For Failed: the file the encoder wrote, or its folder, was deleted before it got its name.
  OutputGone,
};

// What the encoder's or the system's words tell of why a row failed, where they tell something
// known (engine/encoder_messages.h reads them).
enum class FailureCause {
  Unknown,
  // The source holds sound and no picture.
  NoPicture,
  DriveFull,
  // The output's drive holds no file that large.
  FileTooLarge,
  // The source may not be read, or the output folder not written.
  AccessRefused,
  // The source is damaged or no video.
  DamagedSource,
  // The encoder lacks an encoder that the preset needs (H.264 or AAC).
  EncoderLacksCodec,
  // The encoder is there but would not open with the preset's settings (an x264 built for 10-bit
  // pictures only refuses Main profile, for example).
  EncoderRefusedSettings,
};

// A FAT drive holds at most 4 GB a file: a film too long for that at the preset's video rate is
// written at a lower one that fits, down to the lowest the preset allows.
struct DriveFitNote {
  // Bits a second: for a converted row, the video rate it was written at; for one refused as
  // too large for its drive, the rate it would have needed.
  std::uint64_t videoBitRate = 0;
  // The lowest the preset goes down to.
  std::uint64_t lowestBitRate = 0;

  friend bool operator==(const DriveFitNote&, const DriveFitNote&) = default;
};

struct RowOutcome {
  // An outcome that nobody has set never reads as a conversion.
  RowOutcomeKind kind = RowOutcomeKind::NotConverted;
  // For Failed.
  RowFailure failure;
  RowFinding finding = RowFinding::None;
  // Why the row failed, in the encoder's or the system's own words where they gave any, a line
  // each (a file name in a line may hold a line break of its own); empty where the failure or the
  // finding says all there is, and for a row that did not fail.
  std::vector<std::string> reasonLines;
  // For Failed: what those words, and the failure's, tell.
  FailureCause cause = FailureCause::Unknown;
  // For Failed: the source was gone by the time the row was judged.
  bool sourceGone = false;
  // For Converted: its video rate was lowered to fit its drive. For Failed with TooLargeForDrive:
  // even the lowest rate would not have fitted.
  std::optional<DriveFitNote> fittedToDrive;
  // The row's whole encoder log, kept in the program's own temporary folder for whoever wants to
  // read it (and to delete it when the row goes); empty when no encoder ran for the row.
  std::filesystem::path log;
  // Where the row's output was written (or would have been); empty when it never got so far.
  std::filesystem::path destination;
  std::uint32_t elapsedMilliseconds = 0;
};

}  // namespace tb
