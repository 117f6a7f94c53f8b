#pragma once
// A batch: everything between the start of a job and the moment the last row has its outcome.
// It runs on the thread that calls Run (a front end's worker thread, or the command-line
// program's main thread) and tells what happens to an observer. Its waits sleep until something
// happens: the encoder's end, the log's growth, a deadline, or Stop and the close, which ring the
// control's wake event.
//
// Where the job asks for several files at once, each running row converts on a thread of its
// own, with its own encoder and log, while the calling thread starts the rows in list order,
// looks after the duration probe and waits for a row to end. One lock guards what the rows share
// (the destinations taken, the estimate, the kept logs' numbers) and every call of the observer
// and of the control's TakeRequests, so that those are made from one thread at a time. With one
// file at a time the rows convert on the calling thread, as they always have.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/batch_control.h"
#include "engine/batch_job.h"
#include "engine/batch_observer.h"
#include "engine/batch_progress.h"
#include "engine/duration_probe.h"
#include "engine/end_of_batch_actions.h"
#include "engine/presets.h"
#include "engine/row_outcome.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/waiting.h"
#include "platform/wake_event.h"

namespace tb {

class LogFollower;

// The current row's failure, once there is one; any failure also asks the supervision to stop
// the encoder. An encoder's message assigned as text is that message, and no text is none.
class RunFailure {
 public:
  RunFailure() = default;
  RunFailure(RowFailure failure) : failure_(std::move(failure)) {}  // NOLINT: a failure is one
  RunFailure& operator=(std::string_view encoderMessage);
  bool empty() const { return !failure_; }
  void clear() { failure_.reset(); }
  const RowFailure& Failure() const { return *failure_; }
  // Whether it is that message of the encoder's.
  bool operator==(std::string_view encoderMessage) const;

 private:
  std::optional<RowFailure> failure_;
};

// Why a job cannot start, judged before it does: no sources, or no such output folder.
std::optional<BatchRefusal> RefusalFor(const BatchJob& job, System& system);

// An output of this size or less is no conversion.
inline constexpr std::int64_t kSmallestOutput = 5000;

// Given before the preset's own arguments: no banner, and every message line marked with its
// level, so that errors can be told from other messages.
inline constexpr std::array<const char*, 3> kEncoderLogArguments{"-hide_banner", "-loglevel",
                                                                 "level+info"};

// The encoder's arguments for a row: the log's settings, then the preset's own; with a number of
// threads, the encoder uses that many instead of choosing for itself.
std::vector<std::string> EncoderArguments(int preset, const std::string& source,
                                          const std::string& destination, SourceSound sound,
                                          int threads = 0);
// Threads for each of that many encoders side by side: they share the processors. One encoder
// alone chooses for itself (0).
int EncoderThreads(int encodersAtOnce, int processors);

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
  ConversionRun(BatchObserver& observer, BatchControl& control, System& system,
                RunPaths paths = DefaultRunPaths());

  // Runs one batch of a job that RefusalFor does not refuse, and returns when it is over. The
  // preset and the output folder come from the control, read as each row starts.
  void Run(const BatchJob& job);

 private:
  struct Row;
  struct Encoder;
  class NamingTurn;

  void RunBatch(const BatchJob& job);
  // The rows one after the other on this thread.
  void ConvertOneAtATime(const std::vector<std::filesystem::path>& sources);
  // Up to `slots` rows at once, each on a thread of its own.
  void ConvertSideBySide(const std::vector<std::filesystem::path>& sources, int slots);
  // The row starts: told, and counted in the estimate.
  void AnnounceRow(Row& row);
  // A row told as started whose thread could not be started: it fails with the cause.
  void FailUnstartedRow(Row& row, const std::string& cause);
  void ConvertRow(Row& row);
  // The log of the rows converting in that slot: the run's own log for the first, and a name of
  // its own for each other, so that no two encoders write one log.
  std::filesystem::path SlotLogFile(int slot) const;
  std::filesystem::path ComposeDestination(const std::filesystem::path& source);
  void RunEncoder(Row& row, const std::vector<std::string>& arguments);
  void Supervise(Row& row, Encoder& encoder);
  void WaitForEncoderStart(Row& row, Encoder& encoder);
  void EvaluateStartUp(Row& row, Encoder& encoder);
  void UpdateProgress(Row& row, Encoder& encoder);
  void StopEncoderIfDue(Row& row, Encoder& encoder);
  void StopEncoder(Row& row, Encoder& encoder);
  void WaitForEncoderEnd(Encoder& encoder);
  void JudgeRow(Row& row);
  // Deletes the row's unfinished output, if it has one.
  void DiscardOutput(Row& row);
  // The row is over: its log is kept under a name of its own and its outcome is told.
  void ReportRow(Row& row, RowOutcome outcome);
  // The row's bar, told only when it moves.
  void ShowPosition(Row& row, int seconds);
  std::string ReasonFor(const Row& row) const;
  // Asks the row's encoder for its version: its version line when it is older than FFmpeg 4.1,
  // else nothing.
  std::string TooOldEncoderVersion(const Row& row);
  // With lock_ held.
  void ShowBatchProgress();
  void TakeRequests();
  void EndBatch();
  // Waits, taking the front end's requests, until endsEarly says so, one of the handles is
  // signalled or the time has passed. Where a handle is missing (kNoWaitHandle), what it would
  // signal is looked at again after lookAgainAfter milliseconds.
  void DelayWithMessages(std::uint32_t milliseconds,
                         const std::vector<platform::WaitHandle>& handles,
                         const std::function<bool()>& endsEarly, std::uint32_t lookAgainAfter);
  bool StopOrCloseCame() const;
  // Whether a destination would land on another row's output or on a listed source.
  bool Taken(const std::filesystem::path& destination) const;
  std::string DestinationKey(const std::filesystem::path& destination) const;
  // Deletes what programs that no longer run left unfinished in the folder, once a batch.
  void CleanUpOutputFolder(const std::filesystem::path& folder);

  BatchObserver& observer_;
  BatchControl& control_;
  System& system_;
  RunPaths paths_;
  bool estimate_ = true;
  // Threads each encoder may use; 0 lets it choose.
  int encoderThreads_ = 0;
  // This batch's encoder folder; empty when there is no encoder. Set before any row starts.
  std::filesystem::path encoderFolder_;

  // What the rows share, and the observer, behind one lock.
  std::mutex lock_;
  std::optional<BatchEstimate> shownEstimate_;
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
  // How many rows, from the first, have taken their output names (or will take none).
  int namesTaken_ = 0;
  std::condition_variable namingTurn_;
  BatchProgress batch_;
  std::unique_ptr<DurationProbe> probe_;
  // The rows' waits poll the probe while they convert on the batch's thread; rows on threads of
  // their own leave it to the batch's thread, which outlives it (on Linux a child process dies
  // with the thread that started it).
  bool rowsPollProbe_ = true;
  // Numbers the rows' kept logs, so that no two share a name while the program runs.
  int keptLogs_ = 0;
  // Rung by each row that ends on a thread of its own.
  platform::WakeEvent rowEnded_;
};

// Runs the job on this thread, refused or not, with the control set to its preset and folder.
void RunBatch(const BatchJob& job, BatchObserver& observer, BatchControl& control, System& system,
              RunPaths paths = DefaultRunPaths());

}  // namespace tb
