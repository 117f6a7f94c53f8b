#pragma once
// A batch: everything between the start of a job and the moment the last row has its outcome.
// Where to begin reading the engine. The batch runs on the thread that calls Run (a window's
// batch thread, the command-line program's main thread), which schedules the rows: it starts them
// in list order, each on a thread of its own, as many at once as the job asks for; meanwhile it
// looks after the duration probe, takes the front end's requests and tells the observer what the
// rows left for it. Its waits sleep until something happens: a row's news, a probe's end, Stop or
// the close.
//
// The rooms of a batch, and who owns what:
// - this schedule owns the rows' threads, the probe and the batch's setup (row_conversion.h:
//   BatchSetup), which is fixed before the first row starts and only read after;
// - each row (row_conversion.h) owns its source's checks, its output's temporary file and its
//   verdict, on its own thread; its encoder's start and waits (encoder_supervision.h) keep to
//   that thread;
// - what the rows share guards itself: their output names and whose turn it is to take one
//   (output_names.h, its own lock), what the probe told of their sources (probed_sources.h, its
//   own lock), and their events on the way to the observer with the batch's progress
//   (batch_reporter.h, its own lock). No lock is held while an observer is called, a process
//   started or a file written;
// - the encoder's argument lists (encoder_arguments.h), what its messages mean
//   (encoder_messages.h), and the failures a row comes to (row_failures.h) are plain functions.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/batch_control.h"
#include "engine/batch_job.h"
#include "engine/batch_observer.h"
#include "engine/batch_reporter.h"
#include "engine/duration_probe.h"
#include "engine/output_names.h"
#include "engine/row_conversion.h"
#include "platform/system.h"
#include "platform/wake_event.h"

namespace tb {

// Why a job cannot start, judged before it does: no sources, or no such output folder.
std::optional<BatchRefusal> RefusalFor(const BatchJob& job, System& system);

// Where the run finds the encoder and writes its log.
struct RunPaths {
  // With its trailing delimiter. Empty: looked for at the start of every batch, beside the program
  // and then on the search path (FindEncoderFolder), so that an encoder installed while the
  // window is open is found.
  std::filesystem::path encoderFolder;
  // The first slot's; the others' are named after it. Empty when it cannot be written.
  std::filesystem::path logFile;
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
  void ConvertAll(const BatchJob& job);
  BatchSetup SetUp(const BatchJob& job) const;
  std::unique_ptr<DurationProbe> StartProbe(const BatchSetup& setup, BatchReporter& reporter,
                                            ProbedSources& probed);
  // Starts the rows as slots free up, and returns once every row that started has ended.
  void Schedule(const BatchSetup& setup, BatchReporter& reporter, OutputNames& names,
                ProbedSources& probed, DurationProbe* probe);
  // A row told as started whose thread could not be started: it fails with the cause.
  void FailUnstartedRow(BatchReporter& reporter, OutputNames& names, int row,
                        const std::string& cause);
  // The log of the rows converting in that slot: the run's own log for the first, and a name of
  // its own for each other, so that no two encoders write one log.
  std::filesystem::path SlotLogFile(int slot) const;

  BatchObserver& observer_;
  BatchControl& control_;
  System& system_;
  const RunPaths paths_;
  // Rung by a row that leaves an event or ends, so that the schedule wakes.
  platform::WakeEvent news_;
};

// Runs the job on this thread, refused or not, with the control set to its preset and folder.
void RunBatch(const BatchJob& job, BatchObserver& observer, BatchControl& control, System& system,
              RunPaths paths = DefaultRunPaths());

}  // namespace tb
