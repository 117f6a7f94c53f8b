#include "engine/conversion_run.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/encoder_log.h"
#include "engine/encoder_log_scanner.h"
#include "engine/encoder_text.h"
#include "engine/encoder_version.h"
#include "engine/log_follower.h"
#include "engine/presets.h"
#include "engine/source_kind.h"
#include "engine/unfinished_output.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "platform/program_files.h"
#include "platform/text_encoding.h"
#include "platform/text_routines.h"
#include "platform/waiting.h"

namespace tb {
namespace {

RowFailure Failure(FailureReason reason) {
  return {reason, {}, 0};
}

const RowFailure kCannotFindFile = Failure(FailureReason::CannotFindFile);
const RowFailure kCannotConvertFile = Failure(FailureReason::CannotConvertFile);
const RowFailure kCannotStartEncoder = Failure(FailureReason::CannotStartEncoder);
const RowFailure kDurationUnknown = Failure(FailureReason::DurationUnknown);
const RowFailure kDurationEmpty = Failure(FailureReason::DurationEmpty);
const RowFailure kTooLargeForDrive = Failure(FailureReason::TooLargeForDrive);
const RowFailure kEncoderDidNotFinish = Failure(FailureReason::EncoderDidNotFinish);
const RowFailure kEncoderTooOld = Failure(FailureReason::EncoderTooOld);
constexpr const char* kEncoderMissingReason =
    "FFmpeg was found neither in the folder \"ffmpeg\" beside the program nor on the search "
    "path (PATH): install FFmpeg, or put it into that folder";
constexpr const char* kNoLogFolder =
    "Cannot make a folder for the encoder's log in the temporary folder";

// How long the start-up check waits for the log to appear, in seconds.
constexpr double kLogAppearanceLimit = 30;
constexpr std::uint32_t kLogLookInterval = 500;
constexpr std::uint32_t kPollInterval = 1000;
// The progress bar moves a few times a second at most: reading the log more often shows nothing
// new and keeps the processor awake.
constexpr std::uint32_t kProgressInterval = 200;
// Where the system gives no notice of a change (a process without a descriptor, a log on
// Windows), it is looked at again after this long: soon while the encoder starts, so that its
// duration is seen as soon as it is written, and less often while it encodes.
constexpr std::uint32_t kLookAgainWhileStarting = 50;
constexpr std::uint32_t kLookAgainWhileEncoding = 250;
constexpr std::uint32_t kLookAgainForTheEnd = 10;
// How long a stopped encoder may take to be gone when nobody will look after it later.
constexpr std::uint32_t kStoppedEncoderEndLimit = 5000;

// The encoder runs in its own folder: a relative path would name another file there, and a name
// such as "pipe:1" would be read as a protocol. An absolute path names the very file. It is not
// rewritten: "link/../v.mkv" stays as the system resolves it, through the link.
std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

// An expected size above the drive's limit by less than this share of it may still fit: the
// encoder keeps to its bit rates closely, and a file that does not fit ends with its own error.
constexpr double kExpectedSizeMargin = 1.05;

RowFailure FailureText(const platform::ChildProcess& encoder) {
  if (encoder.endedAbnormally) return Failure(FailureReason::EncoderEndedUnexpectedly);
  return {FailureReason::EncoderFailed, {}, encoder.exitCode};
}

RowFailure RunError(const std::string& message) {
  return {FailureReason::RunError, message};
}

RowOutcome Outcome(RowOutcomeKind kind, std::string reason = {}) {
  RowOutcome outcome;
  outcome.kind = kind;
  outcome.reason = std::move(reason);
  return outcome;
}

RowOutcome Failed(const RowFailure& failure, std::string reason) {
  RowOutcome outcome = Outcome(RowOutcomeKind::Failed, std::move(reason));
  outcome.failure = failure;
  return outcome;
}

}  // namespace

// What the run knows of the row it is converting.
struct ConversionRun::Row {
  int index = 0;
  std::uint32_t started = 0;
  int preset = 0;
  std::filesystem::path source;
  // The encoder's log while this row converts.
  std::filesystem::path logFile;
  // The row's failure, once there is one.
  RunFailure error;
  // Where the row's bar stands.
  int shownPosition = 0;
  std::filesystem::path destination;
  // The encoder's log, read as it grows; its lines are scanned once each.
  std::unique_ptr<EncoderLogScanner> scanner;
  std::unique_ptr<LogFollower> log;
  // The close (or any quit) ended the encoder while it was still working: its output is partial.
  bool cutShortByClose = false;
  // The encoder had to be stopped because an error left the run.
  bool cutShortByError = false;
  // The run itself stopped the encoder; an end it did not cause is the encoder's own failure.
  bool stopSent = false;
  // How the encoder ended, once it has.
  std::optional<platform::ChildProcess> ended;
  // An encoder was asked for and could not be started.
  bool startFailed = false;
  // What the encoder writes into, under a temporary name, until the row is judged.
  UnfinishedOutput output;
  // The largest file the output's drive takes, where it has such a limit, and the bit rate the
  // preset asks for.
  std::optional<std::uint64_t> largestFile;
  std::uint64_t bitRate = 0;
  // The expected size is above the drive's limit: the encoder was stopped at once.
  bool tooLarge = false;
  // Why the output folder refused the output's file, when it did.
  std::string outputRefused;
  // The version line of an encoder older than the engine drives.
  std::string tooOldEncoder;

  // For another start of the encoder on the same row.
  void Restart() {
    scanner.reset();
    log.reset();
    cutShortByClose = cutShortByError = stopSent = startFailed = false;
    ended.reset();
  }
};

// The encoder process of a row, with the notice of its log's growth.
struct ConversionRun::Encoder {
  platform::ChildProcess process;
  std::unique_ptr<platform::FileWatch> logWatch;
  std::uint32_t lastRead = 0;

  std::uint32_t LookAgainAfter(std::uint32_t interval) const {
    const bool noticed =
        process.handle != platform::kNoWaitHandle && logWatch->Handle() != platform::kNoWaitHandle;
    return noticed ? 0 : interval;
  }
};

// Waits until every row before this one has taken its output name (or will take none), and
// passes the turn on once the row has its name, or when it goes.
class ConversionRun::NamingTurn {
 public:
  NamingTurn(ConversionRun& run, int row) : run_(run), row_(row) {
    std::unique_lock hold(run_.lock_);
    run_.namingTurn_.wait(hold, [&] { return run_.namesTaken_ >= row_; });
  }
  ~NamingTurn() { Pass(); }
  NamingTurn(const NamingTurn&) = delete;
  NamingTurn& operator=(const NamingTurn&) = delete;

  void Pass() {
    if (passed_) return;
    passed_ = true;
    {
      const std::lock_guard hold(run_.lock_);
      run_.namesTaken_ = std::max(run_.namesTaken_, row_ + 1);
    }
    run_.namingTurn_.notify_all();
  }

 private:
  ConversionRun& run_;
  int row_;
  bool passed_ = false;
};

RunPaths DefaultRunPaths() {
  return {{},
          LogFilePath(),
          ShippedFile(platform::ProgramFile().parent_path(), "sound/music-box-big-daddy.wav")};
}

std::vector<std::string> EncoderArguments(int preset, const std::string& source,
                                          const std::string& destination, SourceSound sound,
                                          int threads) {
  std::vector<std::string> arguments(kEncoderLogArguments.begin(), kEncoderLogArguments.end());
  const std::vector<std::string> own = BuildPresetArgumentList(preset, source, destination, sound);
  arguments.insert(arguments.end(), own.begin(), own.end());
  const auto option = std::find(arguments.begin(), arguments.end(), "-threads");
  if (threads > 0 && option != arguments.end() && option + 1 != arguments.end()) {
    *(option + 1) = std::to_string(threads);
  }
  return arguments;
}

// Each left to choose would start a thread per processor, and the threads of all the encoders
// would then wait for one another.
int EncoderThreads(int encodersAtOnce, int processors) {
  if (encodersAtOnce <= 1) return 0;
  return std::max(1, processors / encodersAtOnce);
}

RunFailure& RunFailure::operator=(std::string_view encoderMessage) {
  if (encoderMessage.empty()) {
    failure_.reset();
  } else {
    failure_ = RowFailure{FailureReason::EncoderMessage, std::string(encoderMessage)};
  }
  return *this;
}

bool RunFailure::operator==(std::string_view encoderMessage) const {
  return failure_ && failure_->reason == FailureReason::EncoderMessage &&
         failure_->message == encoderMessage;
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
    RunBatch(job);
  } catch (const std::exception& error) {
    probe_.reset();
    observer_.BatchFailed(error.what());
  }
  observer_.BatchFinished();
}

void ConversionRun::TakeRequests() {
  const std::lock_guard hold(lock_);
  control_.TakeRequests();
}

bool ConversionRun::StopOrCloseCame() const {
  return control_.StopOrCloseCame();
}

void ConversionRun::RunBatch(const BatchJob& job) {
  estimate_ = job.estimate;
  const int rowCount = static_cast<int>(job.sources.size());
  sourceFiles_.clear();
  sourceKeys_.clear();
  sourcePaths_.clear();
  takenDestinations_.clear();
  cleanedFolders_.clear();
  namesTaken_ = 0;
  std::vector<std::filesystem::path> sources;
  for (int row = 0; row < rowCount; ++row) {
    sources.push_back(Absolute(job.sources[row]));
    if (const auto source = system_.IdentityOf(sources.back())) sourceFiles_.push_back(*source);
    sourceKeys_.insert(DestinationKey(sources.back()));
    sourcePaths_.insert(CaseFolded(platform::PathTextKey(PathToUtf8(sources.back()))));
  }
  encoderFolder_ =
      paths_.encoderFolder.empty()
          ? FindEncoderFolder(platform::ProgramFile().parent_path(), system_.SearchPathFolders())
          : paths_.encoderFolder;
  batch_.Start(rowCount);
  if (job.estimate && !encoderFolder_.empty()) {
    // The encoder's log folder is the program's own: the probes' log goes there too.
    probe_ = std::make_unique<DurationProbe>(
        system_, encoderFolder_ / platform::EncoderFileName(), encoderFolder_,
        paths_.logFile.empty() ? paths_.logFile : paths_.logFile.parent_path() / "probe.txt",
        [this](int row, std::optional<int> seconds) { batch_.SetDuration(row, seconds); });
    probe_->Start(sources);
  }
  const int slots = std::min(std::max(job.filesAtOnce, 1), rowCount);
  encoderThreads_ = EncoderThreads(slots, static_cast<int>(std::thread::hardware_concurrency()));
  if (slots > 1) {
    ConvertSideBySide(sources, slots);
  } else {
    ConvertOneAtATime(sources);
  }
  EndBatch();
}

void ConversionRun::ConvertOneAtATime(const std::vector<std::filesystem::path>& sources) {
  rowsPollProbe_ = true;
  for (int index = 0; index < static_cast<int>(sources.size()); ++index) {
    if (StopOrCloseCame()) break;
    Row row;
    row.index = index;
    row.source = sources[index];
    row.logFile = SlotLogFile(0);
    try {
      AnnounceRow(row);
      ConvertRow(row);
    } catch (const std::exception&) {
      // The row shows what went wrong; the rows after it are still converted and judged.
    }
  }
}

void ConversionRun::ConvertSideBySide(const std::vector<std::filesystem::path>& sources,
                                      int slots) {
  rowsPollProbe_ = false;
  struct Slot {
    std::unique_ptr<Row> row;
    std::thread thread;
    std::atomic<bool> ended{false};
  };
  std::vector<Slot> running(static_cast<std::size_t>(slots));
  std::size_t next = 0;
  // Whatever ends this, the rows that run are seen to their end first.
  struct JoinAll {
    std::vector<Slot>& slots;
    ~JoinAll() {
      for (Slot& slot : slots) {
        if (slot.thread.joinable()) slot.thread.join();
      }
    }
  } joinAll{running};
  for (;;) {
    // Cleared before the slots are looked at: a row that ends after the look rings it again.
    rowEnded_.Clear();
    bool anyRunning = false;
    for (std::size_t at = 0; at < running.size(); ++at) {
      Slot& slot = running[at];
      if (slot.thread.joinable() && slot.ended) slot.thread.join();
      // A freed slot takes the next row in the list; none starts once Stop or the close came.
      while (!slot.thread.joinable() && next < sources.size() && !StopOrCloseCame()) {
        slot.row = std::make_unique<Row>();
        slot.row->index = static_cast<int>(next);
        slot.row->source = sources[next++];
        slot.row->logFile = SlotLogFile(static_cast<int>(at));
        slot.ended = false;
        // Told here, so that the rows start in list order.
        AnnounceRow(*slot.row);
        try {
          slot.thread = system_.StartThread([this, &slot] {
            try {
              ConvertRow(*slot.row);
            } catch (const std::exception&) {
              // The row shows what went wrong; the other rows go on.
            }
            slot.ended = true;
            rowEnded_.Ring();
          });
        } catch (const std::system_error& error) {
          // The slot takes the next row, which may find a thread again.
          FailUnstartedRow(*slot.row, error.what());
        }
      }
      anyRunning = anyRunning || slot.thread.joinable();
    }
    if (!anyRunning) return;
    platform::WaitHandle probe = platform::kNoWaitHandle;
    {
      const std::lock_guard hold(lock_);
      control_.TakeRequests();
      if (probe_) {
        probe_->Poll();
        probe = probe_->Handle();
      }
    }
    control_.Wait(system_, {rowEnded_.Handle(), probe}, kPollInterval);
  }
}

std::filesystem::path ConversionRun::SlotLogFile(int slot) const {
  if (slot == 0 || paths_.logFile.empty()) return paths_.logFile;
  const std::filesystem::path& log = paths_.logFile;
  std::filesystem::path name = log.stem();
  name += "-slot" + std::to_string(slot + 1);
  name += log.extension();
  return log.parent_path() / name;
}

void ConversionRun::EndBatch() {
  probe_.reset();
}

void ConversionRun::AnnounceRow(Row& row) {
  const std::lock_guard hold(lock_);
  observer_.RowStarted(row.index);
  row.started = system_.TickCount();
  row.preset = control_.Preset();
  batch_.RowStarted(row.index, row.preset, row.started);
  if (probe_) probe_->SkipThrough(row.index);
  ShowBatchProgress();
}

void ConversionRun::FailUnstartedRow(Row& row, const std::string& cause) {
  // The rows after it wait for its turn to take an output name; it takes none.
  NamingTurn(*this, row.index).Pass();
  const std::string reason = "no thread could be started for the file: " + cause;
  ReportRow(row, Failed(RunError(reason), reason));
  ShowPosition(row, 0);
}

void ConversionRun::ConvertRow(Row& row) {
  const int index = row.index;
  const int preset = row.preset;
  try {
    // Rows running at once take their output names in list order, as they would one by one.
    NamingTurn turn(*this, index);
    if (row.logFile.empty()) throw std::runtime_error(kNoLogFolder);
    // The previous file's log goes first, so the start-up check sees only the new one.
    system_.DeleteFileForced(row.logFile);
    if (!system_.IsRegularFile(row.source)) {
      if (system_.IdentityOf(row.source)) {
        // A folder, a device or a pipe: the encoder would wait for ever on some of them.
        ReportRow(row, Outcome(RowOutcomeKind::NotAVideoFile,
                               "the source is a folder, a device or a pipe, not a file"));
        ShowPosition(row, 0);
        return;
      }
      row.error = kCannotFindFile;
    } else if (encoderFolder_.empty()) {
      ReportRow(row, Outcome(RowOutcomeKind::NoEncoder, kEncoderMissingReason));
      ShowPosition(row, 0);
      return;
    } else if (RefersToOtherFiles(system_.ReadFileStart(row.source, kSourceStartBytes))) {
      ReportRow(row, Outcome(RowOutcomeKind::NotAVideoFile,
                             "the source is a list of other files (a playlist), not a video"));
      ShowPosition(row, 0);
      return;
    }
    row.destination = ComposeDestination(row.source);
    turn.Pass();
    const std::filesystem::path folder = row.destination.parent_path();
    if (row.error.empty()) {
      CleanUpOutputFolder(folder);
      try {
        row.output = CreateUnfinishedOutput(system_, folder);
        row.largestFile = system_.LargestFileIn(folder);
      } catch (const std::system_error& error) {
        // No encoder starts; the row tells why.
        row.error = kCannotConvertFile;
        row.outputRefused = error.what();
      }
    }
    const std::string sourceText = PathToUtf8(row.source);
    const std::string destination = PathToUtf8(row.output.file);
    std::vector<std::string> arguments =
        EncoderArguments(preset, sourceText, destination, SourceSound::Present, encoderThreads_);
    row.bitRate = PresetBitsPerSecond(preset);
    RunEncoder(row, arguments);
    if (row.scanner && row.scanner->SawLogLevelRefused()) {
      // FFmpeg before 4.1 stops at the log's arguments: its version tells why, in words.
      row.tooOldEncoder = TooOldEncoderVersion(row);
      if (!row.tooOldEncoder.empty()) row.error = kEncoderTooOld;
    }
    // The encoder says so at once, before or just after it tells the duration.
    const auto soundless = [&] {
      if (row.error == kNoSoundInSource) return true;
      if (!row.error.empty() || !row.log) return false;
      row.log->ReadToEnd();
      return row.scanner->Error() == kNoSoundInSource;
    };
    if (!StopOrCloseCame() && soundless()) {
      // A picture without sound: once more, with a silent track made for it, as the consoles
      // want a sound track in every video.
      row.error.clear();
      // Renamed before it is deleted: on Windows a deleted file keeps its name until every
      // handle to it has closed (the stopped encoder's may outlive its end), and the new log is
      // made under that name.
      const std::filesystem::path firstTry =
          row.logFile.parent_path() / ("row-" + std::to_string(index + 1) + "-with-sound.log");
      std::error_code failed;
      std::filesystem::rename(row.logFile, firstTry, failed);
      system_.DeleteFileForced(failed ? row.logFile : firstTry);
      row.Restart();
      arguments =
          EncoderArguments(preset, sourceText, destination, SourceSound::Absent, encoderThreads_);
      RunEncoder(row, arguments);
    }
    JudgeRow(row);
  } catch (const std::exception& error) {
    DiscardOutput(row);
    const RowOutcome failed = Failed(RunError(error.what()), error.what());
    try {
      ReportRow(row, failed);
    } catch (const std::exception&) {
      // Told without its log.
      const std::lock_guard hold(lock_);
      observer_.RowFinished(index, failed);
    }
    ShowPosition(row, 0);
    throw;
  }
  ShowPosition(row, 0);
}

std::string ConversionRun::TooOldEncoderVersion(const Row& row) {
  std::filesystem::path log = row.logFile;
  log.replace_extension(".version.txt");
  const std::optional<platform::ChildProcess> started =
      system_.StartProcess({encoderFolder_ / platform::EncoderFileName(),
                            {std::string(kEncoderVersionArgument)},
                            encoderFolder_,
                            log});
  if (!started) return {};
  platform::ChildProcess process = *started;
  const std::uint32_t start = system_.TickCount();
  while (system_.IsProcessRunning(process) &&
         system_.TickCount() - start < kStoppedEncoderEndLimit) {
    system_.WaitForHandles({process.handle}, kLookAgainForTheEnd);
  }
  std::string output;
  if (system_.IsProcessRunning(process)) {
    system_.StopProcess(process);
  } else {
    output = platform::EncoderTextToUtf8(system_.ReadFileBytes(log, 0, kSourceStartBytes));
  }
  system_.ReleaseProcess(process);
  system_.DeleteFileForced(log);
  return PredatesFFmpeg41(output) ? EncoderVersionLine(output) : std::string();
}

void ConversionRun::ShowPosition(Row& row, int seconds) {
  if (seconds == row.shownPosition) return;
  row.shownPosition = seconds;
  const std::lock_guard hold(lock_);
  observer_.ProgressChanged(row.index, seconds);
}

void ConversionRun::ShowBatchProgress() {
  if (!estimate_) return;
  const BatchEstimate estimate = batch_.Estimate(system_.TickCount());
  if (estimate == shownEstimate_) return;
  shownEstimate_ = estimate;
  observer_.BatchEstimated(estimate);
}

std::string ConversionRun::ReasonFor(const Row& row) const {
  if (!system_.IdentityOf(row.source)) return "the source does not exist";
  if (row.startFailed) return "the encoder could not be started";
  if (!row.tooOldEncoder.empty()) return row.tooOldEncoder;
  if (!row.outputRefused.empty()) return row.outputRefused;
  if (row.tooLarge) return {};
  if (row.scanner) {
    // The encoder's first error is the cause; a known message found later follows it.
    const std::string& first = row.scanner->FirstErrorLine();
    const std::string& known = row.scanner->ErrorLine();
    if (!first.empty()) return known.empty() || known == first ? first : first + "\n" + known;
    if (!known.empty()) return known;
    std::string lines;
    for (const std::string& line : row.scanner->LastMessageLines()) {
      lines += (lines.empty() ? "" : "\n") + line;
    }
    if (!lines.empty()) return lines;
  }
  // The failure says all there is.
  return {};
}

void ConversionRun::ReportRow(Row& row, RowOutcome report) {
  const std::lock_guard hold(lock_);
  const std::uint32_t now = system_.TickCount();
  report.destination = row.destination;
  report.elapsedMilliseconds = now - row.started;
  // The log goes under a name of its own, in the program's own folder, before the next row's
  // encoder writes a new one.
  if (row.log && system_.FileExists(row.logFile)) {
    const std::filesystem::path kept =
        row.logFile.parent_path() / ("row-" + std::to_string(++keptLogs_) + ".log");
    std::error_code failed;
    std::filesystem::rename(row.logFile, kept, failed);
    if (!failed) report.log = kept;
  }
  batch_.RowEnded(row.index, now);
  observer_.RowFinished(row.index, report);
  ShowBatchProgress();
}

std::string ConversionRun::DestinationKey(const std::filesystem::path& destination) const {
  // The folder by the file it is, so that two spellings of one folder (a link, "..") agree; the
  // name with letter case ignored, as the drives the consoles read compare names.
  const std::filesystem::path folder = destination.parent_path();
  const std::string name = CaseFolded(platform::PathTextKey(PathToUtf8(destination.filename())));
  if (const auto identity = system_.IdentityOf(folder)) {
    return std::to_string(identity->volume) + ":" + std::to_string(identity->file) + "/" + name;
  }
  return CaseFolded(platform::PathTextKey(PathToUtf8(folder))) + "/" + name;
}

void ConversionRun::CleanUpOutputFolder(const std::filesystem::path& folder) {
  const std::lock_guard hold(lock_);
  if (cleanedFolders_.insert(DestinationKey(folder / "")).second) {
    RemoveAbandonedOutputs(system_, folder);
  }
}

void ConversionRun::DiscardOutput(Row& row) {
  if (!row.output.hold) return;
  row.output.hold->Remove();
  row.output.hold.reset();
}

bool ConversionRun::Taken(const std::filesystem::path& destination) const {
  const std::string key = DestinationKey(destination);
  if (takenDestinations_.contains(key) || sourceKeys_.contains(key)) return true;
  if (sourcePaths_.contains(CaseFolded(platform::PathTextKey(PathToUtf8(destination))))) {
    return true;
  }
  const auto file = system_.IdentityOf(destination);
  // Only a file of data is ever replaced: never a folder, a pipe or a device of that name.
  if (file && !system_.IsRegularFile(destination)) return true;
  return file && std::find(sourceFiles_.begin(), sourceFiles_.end(), *file) != sourceFiles_.end();
}

std::filesystem::path ConversionRun::ComposeDestination(const std::filesystem::path& source) {
  const std::filesystem::path folder = Absolute(control_.OutputFolder() / "");
  const std::string base = "Converted-" + ExtractFileBaseName(source);
  std::filesystem::path destination = folder / Utf8ToPath(base + ".mp4");
  // A second row with the same base name (letter case ignored), or a destination that is a listed
  // source, gets a name of its own; an output left from an earlier batch is replaced once the new
  // one is finished.
  const std::lock_guard hold(lock_);
  for (int copy = 2; Taken(destination); ++copy) {
    destination = folder / Utf8ToPath(base + " (" + std::to_string(copy) + ").mp4");
  }
  takenDestinations_.insert(DestinationKey(destination));
  return destination;
}

void ConversionRun::RunEncoder(Row& row, const std::vector<std::string>& arguments) {
  if (!row.error.empty()) return;
  // The encoder echoes both names; the scanner leaves them out of what it reads as messages.
  const std::string source = PathToUtf8(row.source);
  const std::string destination = PathToUtf8(row.destination);
  row.scanner = std::make_unique<EncoderLogScanner>(
      std::vector<std::string>{source, destination, platform::EncoderTextToUtf8(source),
                               platform::EncoderTextToUtf8(destination)});
  row.log = std::make_unique<LogFollower>(system_, row.logFile, *row.scanner);
  platform::ProcessLaunch launch;
  launch.program = encoderFolder_ / platform::EncoderFileName();
  launch.arguments = arguments;
  launch.workingFolder = encoderFolder_;
  launch.outputFile = row.logFile;
  std::optional<platform::ChildProcess> started = system_.StartProcess(launch);
  if (!started) {
    row.startFailed = true;
    return;
  }
  Encoder encoder{*started, system_.WatchFile(row.logFile)};

  try {
    Supervise(row, encoder);
  } catch (...) {
    if (system_.IsProcessRunning(encoder.process)) {
      row.cutShortByError = true;
      try {
        StopEncoder(row, encoder);
      } catch (...) {
        // Nothing more can be done about it here; the row tells of the first error.
      }
      WaitForEncoderEnd(encoder);
    }
    system_.ReleaseProcess(encoder.process);
    throw;
  }
  row.ended = encoder.process;
  system_.ReleaseProcess(encoder.process);
}

void ConversionRun::Supervise(Row& row, Encoder& encoder) {
  WaitForEncoderStart(row, encoder);
  bool running = true;
  do {
    StopEncoderIfDue(row, encoder);
    TakeRequests();
    running = system_.IsProcessRunning(encoder.process);
    UpdateProgress(row, encoder);
  } while (running && !control_.Closing());
  // The application is ending while the encoder still works: stop it, and see it gone before
  // returning, for nobody looks after it once the program has ended.
  if (running) {
    StopEncoderIfDue(row, encoder);
    WaitForEncoderEnd(encoder);
  }
}

void ConversionRun::StopEncoderIfDue(Row& row, Encoder& encoder) {
  const bool closing = control_.Closing();
  if (!closing && !control_.Stopped() && row.error.empty()) return;
  if (closing && system_.IsProcessRunning(encoder.process)) row.cutShortByClose = true;
  if (!row.stopSent) StopEncoder(row, encoder);
}

void ConversionRun::StopEncoder(Row& row, Encoder& encoder) {
  // Exactly the encoder this run started, and what it started: never another copy's.
  row.stopSent = true;
  system_.StopProcess(encoder.process);
}

void ConversionRun::WaitForEncoderEnd(Encoder& encoder) {
  const std::uint32_t start = system_.TickCount();
  while (system_.IsProcessRunning(encoder.process)) {
    const std::uint32_t elapsed = system_.TickCount() - start;
    if (elapsed >= kStoppedEncoderEndLimit) return;
    const std::uint32_t wait = encoder.process.handle == platform::kNoWaitHandle
                                   ? kLookAgainForTheEnd
                                   : kStoppedEncoderEndLimit - elapsed;
    system_.WaitForHandles({encoder.process.handle}, wait);
  }
}

void ConversionRun::WaitForEncoderStart(Row& row, Encoder& encoder) {
  // Phase 1: the log file.
  const std::uint32_t start = system_.TickCount();
  while (!system_.FileExists(row.logFile)) {
    const std::uint32_t elapsed = system_.TickCount() - start;
    DelayWithMessages(
        kLogLookInterval, {}, [&] { return system_.FileExists(row.logFile); },
        kLookAgainWhileStarting);
    if (elapsed / 1000.0 >= kLogAppearanceLimit) {
      row.error = kCannotStartEncoder;
      return;
    }
  }

  // Phase 2: a duration or a known error, read as soon as the encoder writes it. It also ends
  // when the encoder has ended, or on Stop or the close, which the supervision then handles.
  while (true) {
    DelayWithMessages(
        kPollInterval, {encoder.process.handle, encoder.logWatch->Handle()},
        [&] {
          encoder.logWatch->Clear();
          return row.log->HasGrown() || !system_.IsProcessRunning(encoder.process) ||
                 StopOrCloseCame();
        },
        encoder.LookAgainAfter(kLookAgainWhileStarting));
    const bool ended = !system_.IsProcessRunning(encoder.process);
    if (ended) {
      row.log->ReadToEnd();
    } else {
      row.log->ReadNew();
    }
    if (row.scanner->SawDuration() || !row.scanner->Error().empty()) break;
    if (StopOrCloseCame()) return;
    if (ended) break;
  }

  // Phase 3: the evaluation.
  EvaluateStartUp(row, encoder);
  encoder.lastRead = system_.TickCount();
}

void ConversionRun::EvaluateStartUp(Row& row, Encoder& encoder) {
  const EncoderLogScanner& scanner = *row.scanner;
  if (TextBeforeFirstDot(scanner.DurationText()) == "N/A") {
    row.error = kDurationUnknown;
    StopEncoder(row, encoder);
    return;
  }
  if (!scanner.Error().empty()) {
    row.error = scanner.Error();
    StopEncoder(row, encoder);
    return;
  }
  // A duration in a form that is no time counts as no duration.
  const std::optional<std::int32_t> seconds = scanner.DurationSeconds();
  if (!seconds) {
    row.error = kDurationEmpty;
    StopEncoder(row, encoder);
    return;
  }
  {
    const std::lock_guard hold(lock_);
    observer_.DurationKnown(row.index, *seconds);
    batch_.SetDuration(row.index, *seconds);
    ShowBatchProgress();
  }
  // Hours of encoding that the drive cannot hold end now, not at its limit.
  const double expected = double(*seconds) * double(row.bitRate) / 8 * kExpectedSizeMargin;
  if (row.largestFile && expected > double(*row.largestFile)) {
    row.error = kTooLargeForDrive;
    row.tooLarge = true;
    StopEncoder(row, encoder);
  }
}

void ConversionRun::UpdateProgress(Row& row, Encoder& encoder) {
  const auto ended = [&] { return !system_.IsProcessRunning(encoder.process); };
  if (StopOrCloseCame()) {
    // The stop is under way: wait for the encoder to be gone, not in a busy loop.
    DelayWithMessages(kPollInterval, {encoder.process.handle}, ended,
                      encoder.process.handle == platform::kNoWaitHandle ? kLookAgainForTheEnd : 0);
    return;
  }
  const std::uint32_t sinceRead = system_.TickCount() - encoder.lastRead;
  if (sinceRead < kProgressInterval) {
    DelayWithMessages(
        kProgressInterval - sinceRead, {encoder.process.handle},
        [&] { return ended() || StopOrCloseCame(); },
        encoder.process.handle == platform::kNoWaitHandle ? kLookAgainWhileEncoding : 0);
  }
  DelayWithMessages(
      kPollInterval - kProgressInterval, {encoder.process.handle, encoder.logWatch->Handle()},
      [&] {
        encoder.logWatch->Clear();
        return row.log->HasGrown() || ended() || StopOrCloseCame();
      },
      encoder.LookAgainAfter(kLookAgainWhileEncoding));
  row.log->ReadNew();
  encoder.lastRead = system_.TickCount();
  // No report yet, or one whose time is no time, leaves the bar where it is.
  if (const auto seconds = row.scanner->ProgressSeconds()) {
    ShowPosition(row, *seconds);
    const std::lock_guard hold(lock_);
    batch_.RowPosition(row.index, *seconds, system_.TickCount());
    ShowBatchProgress();
  }
}

void ConversionRun::JudgeRow(Row& row) {
  const std::filesystem::path& written = row.output.file;
  if (!row.tooLarge && row.tooOldEncoder.empty() &&
      system_.FileSizeOf(written) <= kSmallestOutput) {
    row.error = kCannotConvertFile;
  }
  if (!control_.Stopped() && row.error.empty() && !system_.FileExists(written)) {
    row.error = kCannotConvertFile;
  }
  // A row cut short by the close is judged like a stopped one: its partial output goes.
  if (control_.Stopped() || row.cutShortByClose) {
    DiscardOutput(row);
    ReportRow(row, Outcome(RowOutcomeKind::Stopped));
    return;
  }
  if (row.error.empty() && row.log) {
    // The final scan: the rest of the log, a piece at a time.
    row.log->ReadToEnd();
    const EncoderLogScanner& scanner = *row.scanner;
    row.error = scanner.Error();
    // An encoder that failed, or was ended by anyone but this run, left a file that does not
    // play, whatever its size.
    const std::optional<platform::ChildProcess>& ended = row.ended;
    if (row.error.empty() && ended && !row.stopSent &&
        (ended->endedAbnormally || ended->exitCode != 0)) {
      row.error = FailureText(*ended);
    }
    // Only the encoder's closing summary, with no output file error before it, shows that it
    // finished the file: an encoder killed from outside may still end with 0.
    if (row.error.empty() && (!scanner.SawSummary() || scanner.SawOutputFileError())) {
      row.error = kEncoderDidNotFinish;
    }
    if (scanner.FirstErrorLine().find("File too large") != std::string::npos) {
      row.error = kTooLargeForDrive;
    }
  }
  if (row.error.empty() && !row.output.hold) row.error = kCannotConvertFile;
  if (row.error.empty()) {
    try {
      row.output.hold->MoveTo(row.destination);
      row.output.hold.reset();
    } catch (const std::exception& error) {
      row.error = RunError(error.what());
    }
  }
  DiscardOutput(row);
  if (!row.error.empty()) {
    RowOutcome outcome = Failed(row.error.Failure(), ReasonFor(row));
    outcome.sourceGone = !system_.IdentityOf(row.source);
    ReportRow(row, std::move(outcome));
  } else {
    ReportRow(row, Outcome(RowOutcomeKind::Converted));
  }
}

void ConversionRun::DelayWithMessages(std::uint32_t milliseconds,
                                      const std::vector<platform::WaitHandle>& handles,
                                      const std::function<bool()>& endsEarly,
                                      std::uint32_t lookAgainAfter) {
  const std::uint32_t start = system_.TickCount();
  // Every wait takes the front end's requests at least once, also one that ends at once.
  TakeRequests();
  std::vector<platform::WaitHandle> all = handles;
  for (;;) {
    // A duration probe that has ended gives way to the next one at once.
    std::optional<platform::WaitHandle> probe;
    if (rowsPollProbe_) {
      const std::lock_guard hold(lock_);
      if (probe_) {
        probe_->Poll();
        probe = probe_->Handle();
      }
    }
    if (endsEarly && endsEarly()) return;
    const std::uint32_t elapsed = system_.TickCount() - start;
    if (elapsed >= milliseconds) return;
    std::uint32_t wait = milliseconds - elapsed;
    if (lookAgainAfter > 0) wait = std::min(wait, lookAgainAfter);
    all.resize(handles.size());
    if (probe) all.push_back(*probe);
    TakeRequests();
    control_.Wait(system_, all, wait);
  }
}

}  // namespace tb
