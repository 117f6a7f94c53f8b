#include "engine/conversion_run.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/encoder_arguments.h"
#include "engine/program_temp_folder.h"
#include "engine/row_failures.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "platform/program_files.h"

namespace tb {
namespace {

// The schedule looks at the probe at least this often, where it cannot wait for its end.
constexpr std::uint32_t kScheduleInterval = 1000;

}  // namespace

RunPaths DefaultRunPaths() {
  // One fixed name inside the program's own temporary folder, for every file.
  const std::filesystem::path folder = ProgramTempFolder();
  return {{}, folder.empty() ? folder : folder / "conversion_output1.txt"};
}

std::optional<BatchRefusal> RefusalFor(const BatchJob& job, System& system) {
  if (job.sources.empty()) return BatchRefusal::NoFilesToConvert;
  if (job.outputFolder.empty() || !system.DirectoryExists(job.outputFolder)) {
    return BatchRefusal::DestinationMissing;
  }
  return std::nullopt;
}

void RunBatch(const BatchJob& job, BatchObserver& observer, BatchControl& control, System& system,
              RunPaths paths) {
  if (const auto refusal = RefusalFor(job, system)) return observer.BatchRefused(*refusal);
  control.Reset();
  control.SetPreset(job.preset);
  control.SetOutputFolder(job.outputFolder);
  ConversionRun(observer, control, system, std::move(paths)).Run(job);
}

ConversionRun::ConversionRun(BatchObserver& observer, BatchControl& control, System& system,
                             RunPaths paths)
    : observer_(observer), control_(control), system_(system), paths_(std::move(paths)) {}

void ConversionRun::Run(const BatchJob& job) {
  try {
    ConvertAll(job);
  } catch (const std::exception& error) {
    observer_.BatchFailed(error.what());
  }
  observer_.BatchFinished();
}

void ConversionRun::ConvertAll(const BatchJob& job) {
  const BatchSetup setup = SetUp(job);
  BatchReporter reporter(system_, news_, static_cast<int>(setup.sources.size()), setup.estimate);
  OutputNames names(system_, setup.sources);
  ProbedSources probed(static_cast<int>(setup.sources.size()));
  std::unique_ptr<DurationProbe> probe = StartProbe(setup, reporter, probed);
  try {
    Schedule(setup, reporter, names, probed, probe.get());
  } catch (const std::exception&) {
    // What the rows told before the error still reaches the front end, before the error does.
    probe.reset();
    reporter.Deliver(observer_);
    throw;
  }
  probe.reset();
  reporter.Deliver(observer_);
}

BatchSetup ConversionRun::SetUp(const BatchJob& job) const {
  BatchSetup setup;
  for (const std::filesystem::path& source : job.sources) {
    setup.sources.push_back(platform::AbsolutePath(source));
  }
  setup.encoderFolder =
      paths_.encoderFolder.empty()
          ? FindEncoderFolder(platform::ProgramFile().parent_path(), system_.SearchPathFolders())
          : paths_.encoderFolder;
  setup.filesAtOnce = std::min(std::max(job.filesAtOnce, 1), static_cast<int>(job.sources.size()));
  setup.encoderThreads =
      EncoderThreads(setup.filesAtOnce, static_cast<int>(std::thread::hardware_concurrency()));
  for (int slot = 0; slot < setup.filesAtOnce; ++slot) setup.slotLogs.push_back(SlotLogFile(slot));
  setup.estimate = job.estimate;
  return setup;
}

std::unique_ptr<DurationProbe> ConversionRun::StartProbe(const BatchSetup& setup,
                                                         BatchReporter& reporter,
                                                         ProbedSources& probed) {
  if (!setup.estimate || setup.encoderFolder.empty()) return nullptr;
  // The encoder's log folder is the program's own: the probes' log goes there too.
  auto probe = std::make_unique<DurationProbe>(
      system_, setup.encoderFolder / platform::EncoderFileName(), setup.encoderFolder,
      paths_.logFile.empty() ? paths_.logFile : paths_.logFile.parent_path() / "probe.txt",
      [&reporter, &probed](int row, std::optional<SourceStreams> streams) {
        const bool trusted = streams && streams->trusted;
        reporter.DurationFound(row, trusted ? streams->DurationSeconds() : std::nullopt);
        if (trusted) probed.Put(row, std::move(*streams));
      });
  probe->Start(setup.sources);
  return probe;
}

void ConversionRun::Schedule(const BatchSetup& setup, BatchReporter& reporter, OutputNames& names,
                             ProbedSources& probed, DurationProbe* probe) {
  struct Slot {
    std::thread thread;
    std::atomic<bool> ended{false};
  };
  std::vector<Slot> slots(static_cast<std::size_t>(setup.filesAtOnce));
  // Whatever ends this, the rows that run are seen to their end first.
  struct JoinAll {
    std::vector<Slot>& slots;
    ~JoinAll() {
      for (Slot& slot : slots) {
        if (slot.thread.joinable()) slot.thread.join();
      }
    }
  } joinAll{slots};
  const RowSurroundings shared{setup, system_, control_, reporter, names, probed};
  std::size_t next = 0;
  for (;;) {
    // Cleared before anything is looked at: news that comes after the look rings it again.
    news_.Clear();
    control_.TakeRequests();
    reporter.Deliver(observer_);
    bool anyRunning = false;
    for (std::size_t at = 0; at < slots.size(); ++at) {
      Slot& slot = slots[at];
      if (slot.thread.joinable() && slot.ended) slot.thread.join();
      // A freed slot takes the next row in the list; none starts once Stop or the close came.
      while (!slot.thread.joinable() && next < setup.sources.size() &&
             !control_.StopOrCloseCame()) {
        const int row = static_cast<int>(next++);
        const int preset = control_.Preset();
        reporter.RowStarted(row, preset);
        if (probe) probe->SkipThrough(row);
        // Told before the row's thread starts, so that the front end hears of the rows' starts
        // in list order, each before anything else of its row.
        reporter.Deliver(observer_);
        slot.ended = false;
        try {
          slot.thread = system_.StartThread([this, shared, row, at, preset, &slot] {
            RowConversion(shared, row, static_cast<int>(at), preset).Run();
            slot.ended = true;
            news_.Ring();
          });
        } catch (const std::system_error& error) {
          // The slot takes the next row, which may find a thread again.
          FailUnstartedRow(reporter, names, row, error.what());
        }
      }
      anyRunning = anyRunning || slot.thread.joinable();
    }
    // A probe that has ended gives way to the next one at once. The first starts only once the
    // first rows have: they ask for their own sources, and the probe goes on from the next. What
    // it found is told at the next turn, after that turn's requests are taken, as everything is.
    if (probe) probe->Poll();
    if (!anyRunning) return;
    control_.Wait(system_, {news_.Handle(), probe ? probe->Handle() : platform::kNoWaitHandle},
                  kScheduleInterval);
  }
}

void ConversionRun::FailUnstartedRow(BatchReporter& reporter, OutputNames& names, int row,
                                     const std::string& cause) {
  // The rows after it wait for its turn to take an output name; it takes none.
  OutputNames::Turn(names, row).Pass();
  reporter.RowFinished(row, FailedOutcome(FailureWithWords(FailureReason::NoThread, cause)));
}

std::filesystem::path ConversionRun::SlotLogFile(int slot) const {
  if (slot == 0 || paths_.logFile.empty()) return paths_.logFile;
  const std::filesystem::path& log = paths_.logFile;
  std::filesystem::path name = log.stem();
  name += "-slot" + std::to_string(slot + 1);
  name += log.extension();
  return log.parent_path() / name;
}

}  // namespace tb
