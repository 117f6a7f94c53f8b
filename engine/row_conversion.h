#pragma once
// One row's life, on its own thread: the checks of its source, its output's name and temporary
// file, what its source holds (from the batch's probe, or asked of the encoder) and what the
// output keeps of it (its frame rate, a video rate that fits the drive, its title), its encoder
// (once more with a silent track, for a picture without sound), the verdict on what the encoder
// left, and the outcome told with the row's log.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/batch_control.h"
#include "engine/batch_reporter.h"
#include "engine/drive_fit.h"
#include "engine/encoder_supervision.h"
#include "engine/output_names.h"
#include "engine/presets.h"
#include "engine/probed_sources.h"
#include "engine/row_failures.h"
#include "engine/row_outcome.h"
#include "engine/source_streams.h"
#include "engine/unfinished_output.h"
#include "platform/system.h"

namespace tb {

// What every row of a batch reads and nobody changes once the first row has started.
struct BatchSetup {
  // The batch's sources, absolute, by row.
  std::vector<std::filesystem::path> sources;
  // With its trailing delimiter; empty when no encoder was found.
  std::filesystem::path encoderFolder;
  // Threads each encoder may use; 0 lets it choose.
  int encoderThreads = 0;
  // How many rows convert at once, each on a thread of its own.
  int filesAtOnce = 1;
  // The encoder's log for each slot; empty where no log can be written.
  std::vector<std::filesystem::path> slotLogs;
  bool estimate = true;
};

// What a row shares with the other rows of its batch: fixed (setup), or guarding itself
// (reporter, names, probed sources, control, system).
struct RowSurroundings {
  const BatchSetup& setup;
  System& system;
  BatchControl& control;
  BatchReporter& reporter;
  OutputNames& names;
  ProbedSources& probed;
};

class RowConversion {
 public:
  RowConversion(RowSurroundings surroundings, int row, int slot, int preset);

  // Converts the row and tells its outcome. An error of the system on the way (a stop that is
  // refused, a log that cannot be read) is the row's outcome.
  void Run();

 private:
  void Convert();
  // What the source holds, as far as the encoder tells it; none where it does not.
  std::optional<SourceStreams> DescribeSource();
  // The output's frame rate, video rate and title, from what the source holds and what the
  // output's drive holds.
  void ChooseOutput(const std::optional<SourceStreams>& source);
  // A silent source's duration, as the first start's log told it, bounds its silent track.
  void StartEncoder(SourceSound sound, const std::string& sourceDuration = {});
  // Asks the row's encoder for its version: its version line when it is older than FFmpeg 4.1,
  // else nothing.
  std::string TooOldEncoderVersion();
  // The encoder said that the source has no sound to map.
  bool Soundless();
  void Judge();
  // Why the encoder's output is not what a finished conversion leaves, if it is not: an error
  // writing it, no whole MP4, one shorter or longer than the source.
  std::optional<RowFailure> OutputFailure();
  // The encoder's or the system's words for the failure.
  FailureWords Words() const;
  // Deletes the row's unfinished output, if it has one.
  void DiscardOutput();
  // The row is over: its log is kept under a name of its own and its outcome is told.
  void Finish(RowOutcome outcome);

  RowSurroundings shared_;
  const int row_;
  const int preset_;
  const std::filesystem::path source_;
  // The encoder's log while this row converts.
  const std::filesystem::path logFile_;
  std::filesystem::path destination_;
  // What the encoder writes into, under a temporary name, until the row is judged.
  UnfinishedOutput output_;
  OutputLimit limit_;
  OutputChoices choices_;
  DriveFit fit_;
  // The system's words, where it refused a step (the output's file, its name).
  std::optional<FailureWords> systemWords_;
  // The version line of an encoder older than the engine drives.
  std::string tooOldEncoder_;
  // The row's failure, once there is one.
  std::optional<RowFailure> failure_;
  // The encoder's latest start; none while none was asked for.
  std::unique_ptr<EncoderSupervision> encoder_;
};

}  // namespace tb
