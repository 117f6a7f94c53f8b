#pragma once
// Reads the encoder's log as it grows, a line at a time, for everything the engine looks for in it:
// the durations, the position of the progress and the known error messages; each byte of the log
// is read here once. Only the encoder's own message text counts: the names of the source and the
// destination, which the encoder echoes, and the metadata values it lists (titles, comments, any
// text a file may carry) are left out, so that no file name or tag can pass for a message. Memory
// stays small however long the log grows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/echoed_names.h"

namespace tb {

class EncoderLogScanner {
 public:
  // The texts under which the encoder echoes the file names, as they stand in its log.
  explicit EncoderLogScanner(std::vector<std::string> echoedNames = {});

  // Any piece of the log, as UTF-8; a line counts once it has its end.
  void Feed(std::string_view text);
  // The log has ended: its last line counts even without a line end.
  void Finish();

  // A finished line of message text held "Duration:".
  bool SawDuration() const { return sawDuration_; }
  // The message text after the first "Duration: " up to the first ", " after it; empty while no
  // ", " has followed.
  std::string DurationText() const;
  // That duration in whole seconds; empty while there is none or it is no time ("N/A").
  std::optional<std::int32_t> DurationSeconds() const;
  // The position the encoder's newest progress report tells, in whole seconds: the time after
  // the first "time=" of the newest line that has one, up to its " bitrate=" (a last line cut off
  // by the encoder's end: up to where it stops, after whole reports). Empty when that time is no
  // time ("N/A"), and once three other lines have followed it (the closing summary and
  // statistics).
  std::optional<std::int32_t> ProgressSeconds() const;
  // The normalised text of the first row of the error table that occurs in the message text (the
  // table's order decides), empty when none does; and the whole line it was found in, as written.
  const std::string& Error() const { return error_; }
  const std::string& ErrorLine() const { return errorLine_; }
  // The first line that the encoder marked as an error (or worse), without its mark, names and
  // all; empty when none was.
  const std::string& FirstErrorLine() const { return firstErrorLine_; }
  // The same two lines with the names taken out: what the encoder itself said.
  const std::string& ErrorMessage() const { return errorMessage_; }
  const std::string& FirstErrorMessage() const { return firstErrorMessage_; }
  // The encoder guessed the duration from the bit rate ("Estimating duration from bitrate"): it
  // may be far from the film's true length.
  bool DurationEstimated() const { return durationEstimated_; }
  // The encoder's closing summary ("video:... audio:... muxing overhead: ...", in kB or KiB, with
  // or without what wrote it before it) came: it wrote it after it had finished every output.
  bool SawSummary() const { return sawSummary_; }
  // The encoder could not finish writing or closing an output file.
  bool SawOutputFileError() const { return sawOutputFileError_; }
  // The encoder refused the log's level mark (-loglevel level+info), as FFmpeg before 4.1 does.
  bool SawLogLevelRefused() const { return sawLogLevelRefused_; }
  // The newest lines of message text that are not progress lines, oldest first.
  std::vector<std::string> LastMessageLines() const;

 private:
  void SplitLines(std::string_view text);
  void TakeLine(std::string_view line);
  void TakeProgress(std::string_view text);
  std::string MessageText(std::string_view line);
  // The line as the encoder wrote it, with the names put back.
  std::string AsWritten(std::string_view line) const;

  EchoedNameMarkers echoedNames_;
  std::string partial_;
  // The indentation of the "Metadata:" heading whose entries are being passed over.
  std::optional<std::size_t> metadataIndent_;
  bool sawDuration_ = false;
  std::string duration_;
  bool durationEnded_ = false;
  std::size_t errorRow_;
  std::string error_;
  std::string errorLine_;
  std::string firstErrorLine_;
  std::string errorMessage_;
  std::string firstErrorMessage_;
  bool durationEstimated_ = false;
  bool sawSummary_ = false;
  bool sawOutputFileError_ = false;
  bool sawLogLevelRefused_ = false;
  // A stream map matched nothing: the encoder ends, and no later line is looked up in the table.
  bool mapFailed_ = false;
  // FFmpeg 7.1 said so without naming the map, which its next line names.
  bool mapLeftOut_ = false;
  std::deque<std::string> lastLines_;
  std::optional<std::int32_t> progress_;
  // Lines taken since the newest one with a progress time; as many as make it stale at first.
  int linesSinceProgress_;
  // Lines taken since the newest one with a progress time's end marker.
  int linesSinceTimeEnd_;
};

}  // namespace tb
