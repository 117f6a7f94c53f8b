#pragma once
// A batch: everything between a click on Convert and the moment the last row shows its final
// status and the end-of-batch actions have run. It runs on the window's own thread and keeps the
// window responsive by dispatching its messages while it waits, so Stop, the close command and
// every other handler can run in the middle of a batch. Its waits sleep until something happens:
// a window message, the encoder's end, the log's growth.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/batch_progress.h"
#include "engine/duration_probe.h"
#include "engine/end_of_batch_actions.h"
#include "engine/run_window.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/waiting.h"

namespace tb {

class LogFollower;

// The row texts of the Status column.
inline constexpr const char* kStatusReady = "Ready...";
inline constexpr const char* kStatusConverting = "Converting...";
inline constexpr const char* kStatusConverted = "Converted";
inline constexpr const char* kStatusStopped = "Stopped";
inline constexpr const char* kStatusErrorPrefix = "Error: ";

// An output of this size or less is no conversion.
inline constexpr std::int64_t kSmallestOutput = 5000;

// The texts of the failures that the run itself finds.
inline constexpr const char* kNotAVideoFile = "Not a video file";
inline constexpr const char* kTooLargeForDrive = "Too large for this drive (at most 4 GB per file)";
inline constexpr const char* kEncoderDidNotFinish = "The encoder did not finish the file";

// Given before the preset's own arguments: no banner, and every message line marked with its
// level, so that errors can be told from other messages.
inline constexpr std::array<const char*, 3> kEncoderLogArguments{"-hide_banner", "-loglevel",
                                                                 "level+info"};

// Where the run finds the encoder, writes the log and finds the end-of-batch sound.
struct RunPaths {
  // With its trailing delimiter. Empty: looked for at the start of every batch, beside the program
  // and then on the search path (FindEncoderFolder), so that an encoder installed while the
  // window is open is found.
  std::filesystem::path encoderFolder;
  std::filesystem::path logFile;
  std::filesystem::path soundFile;
};
RunPaths DefaultRunPaths();

class ConversionRun {
 public:
  ConversionRun(RunWindow& window, System& system, EndOfBatchActions& endOfBatch,
                RunPaths paths = DefaultRunPaths());

  // Runs one batch over the window's rows and returns when it is over. A click that comes while
  // a batch runs (dispatched inside it) is ignored: batches never nest.
  void Convert();
  // The run notices it at its next check: the encoder is stopped, the row reads "Stopped".
  void Stop();
  // The window is being closed by the user: the encoder is stopped and no further row starts.
  void NoteCloseCommand() { IsClosing = true; }

  bool BatchRunning() const { return batchRunning_; }

  // The run state, reset per batch and per row.
  bool IsStopped = false;
  bool IsClosing = false;
  // Empty means no failure so far; any text also asks the supervision to stop the encoder.
  std::string ConversionError;
  std::string DurationText;

 private:
  struct Row;
  struct Encoder;

  void RunBatch();
  void ConvertRow(int index);
  std::filesystem::path ComposeDestination(const std::filesystem::path& source);
  void RunEncoder(Row& row, const std::vector<std::string>& arguments);
  void Supervise(Row& row, Encoder& encoder);
  void WaitForEncoderStart(Row& row, Encoder& encoder);
  void EvaluateStartUp(Row& row, Encoder& encoder);
  void UpdateProgress(Row& row, Encoder& encoder);
  void StopEncoderIfDue(Row& row, Encoder& encoder);
  void StopEncoder(Row& row, Encoder& encoder);
  void WaitForEncoderEnd(Encoder& encoder);
  void JudgeRow(int index, Row& row);
  // Deletes the row's unfinished output, if it has one.
  void DiscardOutput(Row& row);
  // The row is over: its log is kept under a name of its own and its report follows its status.
  void ReportRow(int index, Row& row, const std::string& reason);
  std::string ReasonFor(const Row& row) const;
  void ShowBatchProgress();
  void EndBatch();
  // Waits with the window's messages dispatched until endsEarly says so, one of the handles is
  // signalled or the time has passed. Where a handle is missing (kNoWaitHandle), what it would
  // signal is looked at again after lookAgainAfter milliseconds.
  void DelayWithMessages(std::uint32_t milliseconds,
                         const std::vector<platform::WaitHandle>& handles,
                         const std::function<bool()>& endsEarly, std::uint32_t lookAgainAfter);
  bool StopOrCloseCame() const;
  void SetRunButtons(bool running);
  // Whether a destination would land on another row's output or on a listed source.
  bool Taken(const std::filesystem::path& destination) const;
  std::string DestinationKey(const std::filesystem::path& destination) const;
  // Deletes what programs that no longer run left unfinished in the folder, once a batch.
  void CleanUpOutputFolder(const std::filesystem::path& folder);

  RunWindow& window_;
  System& system_;
  EndOfBatchActions& endOfBatch_;
  RunPaths paths_;
  // This batch's encoder folder; empty when there is no encoder.
  std::filesystem::path encoderFolder_;
  bool batchRunning_ = false;
  // What no row may write over: every listed source, by the file it is (however it is spelt),
  // and the destinations taken in this batch, by their folder's identity and their name.
  // Listed sources are also compared by their folder and name, and by their whole path, letter
  // case ignored: on a drive that ignores it, two spellings are one file, which an identity does
  // not always tell (some drivers number each spelling on its own).
  std::vector<platform::FileIdentity> sourceFiles_;
  std::set<std::string> sourceKeys_;
  std::set<std::string> sourcePaths_;
  std::set<std::string> takenDestinations_;
  std::set<std::string> cleanedFolders_;
  BatchProgress batch_;
  std::unique_ptr<DurationProbe> probe_;
  // Numbers the rows' kept logs, so that no two share a name while the program runs.
  int keptLogs_ = 0;
};

}  // namespace tb
