#include "engine/conversion_run.h"

#include <exception>
#include <optional>
#include <utility>

#include "engine/encoder_log.h"
#include "engine/log_follower.h"
#include "engine/presets.h"
#include "util/file_names.h"
#include "util/kill_processes_by_path.h"
#include "util/text_routines.h"

namespace tb {
namespace {

constexpr const char* kNoFilesToConvert = "There are no files to convert!";
constexpr const char* kDestinationMissing = "The destination folder does not exist!";
constexpr const char* kCannotFindFile = "Cannot find the file";
constexpr const char* kCannotConvertFile = "Cannot convert this file";
constexpr const char* kCannotStartEncoder = "Cannot start FFMPEG";
constexpr const char* kDurationUnknown = "DURATION_UNKNOWN";
constexpr const char* kDurationEmpty = "DURATION_EMPTY";

// How long the start-up check waits for the log to appear, in seconds.
constexpr double kLogAppearanceLimit = 30;
constexpr std::uint32_t kLogLookInterval = 500;
constexpr std::uint32_t kPollInterval = 1000;
// How long a stopped encoder may take to be gone when nobody will look after it later.
constexpr std::uint32_t kStoppedEncoderEndLimit = 5000;

// The encoder runs in its own folder: a relative path would name another file there, and a name
// such as "pipe:1" would be read as a protocol. An absolute path names the very file.
std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

std::string Key(const std::filesystem::path& path) {
  return AsciiUpperCase(PathToUtf8(path.lexically_normal()));
}

// The encoder writes the duration line in several pieces; only a finished line counts.
bool HoldsFinishedDurationLine(const std::string& log) {
  const std::size_t at = log.find("Duration:");
  return at != std::string::npos && log.find_first_of("\r\n", at) != std::string::npos;
}

}  // namespace

// What the run knows of the row it is converting.
struct ConversionRun::Row {
  std::filesystem::path destination;
  // The close (or any quit) ended the encoder while it was still working: its output is partial.
  bool cutShortByClose = false;
  // The encoder had to be stopped because an error left the run.
  bool cutShortByError = false;
};

std::filesystem::path EncoderFolder() {
  return platform::ProgramFile().parent_path() / "ffmpeg" / "";
}

RunPaths DefaultRunPaths() {
  return {EncoderFolder(), LogFilePath(),
          platform::ProgramFile().parent_path() / "sound" / "music-box-big-daddy.wav"};
}

ConversionRun::ConversionRun(RunWindow& window, System& system, EndOfBatchActions& endOfBatch,
                             RunPaths paths)
    : window_(window), system_(system), endOfBatch_(endOfBatch), paths_(std::move(paths)) {}

void ConversionRun::btnConvertClick() {
  if (batchRunning_) return;
  if (window_.RowCount() == 0) {
    window_.ShowRefusal(window_.ApplicationTitle(), kNoFilesToConvert);
    return;
  }
  const std::string folder = window_.OutputFolderText();
  if (folder.empty() || !system_.DirectoryExists(Utf8ToPath(folder))) {
    window_.ShowRefusal(window_.ApplicationTitle(), kDestinationMissing);
    return;
  }
  batchRunning_ = true;
  RunBatch();
  batchRunning_ = false;
}

void ConversionRun::btnStopClick() {
  IsStopped = true;
  window_.SetButtonEnabled(RunButton::AddFiles, true);
  window_.SetButtonEnabled(RunButton::Convert, true);
  window_.SetButtonEnabled(RunButton::Stop, false);
}

void ConversionRun::SetRunButtons(bool running) {
  for (RunButton button :
       {RunButton::AddFiles, RunButton::Convert, RunButton::ClearAll, RunButton::Remove}) {
    window_.SetButtonEnabled(button, !running);
  }
  window_.SetButtonEnabled(RunButton::Stop, running);
}

bool ConversionRun::StopOrCloseCame() const {
  return IsClosing || IsStopped || window_.Terminated();
}

void ConversionRun::RunBatch() {
  SetRunButtons(true);
  IsStopped = false;
  IsClosing = false;
  const int rowCount = window_.RowCount();
  takenPaths_.clear();
  for (int row = 0; row < rowCount; ++row) {
    takenPaths_.insert(Key(Absolute(Utf8ToPath(window_.RowCaption(row)))));
  }
  for (int row = 0; row < rowCount; ++row) {
    if (StopOrCloseCame()) break;
    try {
      ConvertRow(row);
    } catch (const std::exception& error) {
      // Nothing of the batch is left half done: the row tells, the buttons come back, the user
      // sees the error. The end-of-batch actions do not run: the user must see it first.
      SetRunButtons(false);
      window_.ShowError(window_.ApplicationTitle(), ErrorBoxText(error.what()));
      return;
    }
  }
  EndBatch();
}

void ConversionRun::EndBatch() {
  if (window_.ShutdownWhenDone()) endOfBatch_.ShutdownComputer();
  if (window_.PlaySoundWhenDone() && system_.FileExists(paths_.soundFile)) {
    endOfBatch_.PlaySound(paths_.soundFile);
  }
  SetRunButtons(false);
}

void ConversionRun::ConvertRow(int index) {
  window_.SetRowStatus(index, kStatusConverting);
  ConversionError.clear();
  window_.SetProgressPosition(0);
  window_.SetProgressMaximum(0);
  // The previous file's log goes first, so the start-up check sees only the new one.
  system_.DeleteFileForced(paths_.logFile);

  Row row;
  try {
    const std::filesystem::path source = Absolute(Utf8ToPath(window_.RowCaption(index)));
    if (!system_.FileExists(source)) ConversionError = kCannotFindFile;
    row.destination = ComposeDestination(source);
    RunEncoder(row, BuildPresetArgumentList(window_.PresetIndex(), PathToUtf8(source),
                                            PathToUtf8(row.destination)));
    JudgeRow(index, row);
  } catch (const std::exception& error) {
    AbandonRow(index, row, error.what());
    throw;
  }
  window_.SetProgressPosition(0);
}

void ConversionRun::AbandonRow(int index, Row& row, const std::string& message) {
  if (row.cutShortByError) system_.DeleteFileForced(row.destination);
  window_.SetRowStatus(index, kStatusErrorPrefix + message);
  window_.SetProgressPosition(0);
}

std::filesystem::path ConversionRun::ComposeDestination(const std::filesystem::path& source) {
  const std::filesystem::path folder =
      Absolute(Utf8ToPath(WithTrailingDelimiter(window_.OutputFolderText())));
  const std::string base = "Converted-" + ExtractFileBaseName(source);
  std::filesystem::path destination = folder / Utf8ToPath(base + ".mp4");
  // A second row with the same base name, or a destination that is a listed source, gets a name
  // of its own; an output left from an earlier batch is overwritten.
  for (int copy = 2; takenPaths_.contains(Key(destination)); ++copy) {
    destination = folder / Utf8ToPath(base + " (" + std::to_string(copy) + ").mp4");
  }
  takenPaths_.insert(Key(destination));
  return destination;
}

void ConversionRun::RunEncoder(Row& row, const std::vector<std::string>& arguments) {
  if (!ConversionError.empty()) return;
  platform::ProcessLaunch launch;
  launch.program = paths_.encoderFolder / platform::EncoderFileName();
  launch.arguments = arguments;
  launch.workingFolder = paths_.encoderFolder;
  launch.outputFile = paths_.logFile;
  std::optional<platform::ChildProcess> started = system_.StartProcess(launch);
  if (!started) return;
  platform::ChildProcess& encoder = *started;

  try {
    LogFollower log(system_, paths_.logFile);
    WaitForEncoderStart(encoder, log);
    log.KeepTailOnly();
    bool running = true;
    do {
      StopEncoderIfDue(row, encoder);
      window_.ProcessMessages();
      running = system_.IsProcessRunning(encoder);
      UpdateProgress(encoder, log);
    } while (running && !window_.Terminated());
    // The application is ending while the encoder still works: stop it, and see it gone before
    // returning, for nobody looks after it once the program has ended.
    if (running) {
      StopEncoderIfDue(row, encoder);
      WaitForEncoderEnd(encoder);
    }
  } catch (...) {
    if (system_.IsProcessRunning(encoder)) {
      row.cutShortByError = true;
      try {
        KillEncoder();
      } catch (...) {
        // Stopping by path failed: stop at least our own encoder.
        try {
          system_.TerminateProcessById(encoder.id);
        } catch (...) {
        }
      }
      WaitForEncoderEnd(encoder);
    }
    system_.ReleaseProcess(encoder);
    throw;
  }
  system_.ReleaseProcess(encoder);
}

void ConversionRun::StopEncoderIfDue(Row& row, platform::ChildProcess& encoder) {
  const bool closing = IsClosing || window_.Terminated();
  if (!closing && !IsStopped && ConversionError.empty()) return;
  if (closing && system_.IsProcessRunning(encoder)) row.cutShortByClose = true;
  KillEncoder();
}

void ConversionRun::WaitForEncoderEnd(platform::ChildProcess& encoder) {
  const std::uint32_t start = system_.TickCount();
  while (system_.IsProcessRunning(encoder) &&
         static_cast<std::uint32_t>(system_.TickCount() - start) < kStoppedEncoderEndLimit) {
    system_.SleepMilliseconds(1);
  }
}

void ConversionRun::KillEncoder() {
  KillProcessesByPath(system_, paths_.encoderFolder / platform::EncoderFileName());
}

void ConversionRun::WaitForEncoderStart(platform::ChildProcess& encoder, LogFollower& log) {
  // Phase 1: the log file.
  const std::uint32_t start = system_.TickCount();
  while (!system_.FileExists(paths_.logFile)) {
    const std::uint32_t elapsed = system_.TickCount() - start;
    DelayWithMessages(kLogLookInterval, [&] { return system_.FileExists(paths_.logFile); });
    if (elapsed / 1000.0 >= kLogAppearanceLimit) {
      ConversionError = kCannotStartEncoder;
      return;
    }
  }

  // Phase 2: a duration or a known error. It also ends when the encoder has ended, or on Stop or
  // the close, which the supervision then handles.
  while (true) {
    DelayWithMessages(kPollInterval, [&] {
      return log.HasGrown() || !system_.IsProcessRunning(encoder) || StopOrCloseCame();
    });
    const bool ended = !system_.IsProcessRunning(encoder);
    log.ReadNew();
    if (HoldsFinishedDurationLine(log.Text()) || !FindEncoderError(log.Text()).empty()) break;
    if (StopOrCloseCame()) return;
    if (ended) break;
  }

  // Phase 3: the evaluation.
  EvaluateStartUp(log);
}

void ConversionRun::EvaluateStartUp(LogFollower& log) {
  log.ReadNew();
  const std::string& text = log.Text();
  DurationText = std::string(TextBeforeFirstDot(TextBetween(text, "Duration: ", ", ")));
  if (DurationText == "N/A") {
    ConversionError = kDurationUnknown;
    KillEncoder();
    return;
  }
  if (std::string error = FindEncoderError(text); !error.empty()) {
    ConversionError = std::move(error);
    KillEncoder();
    return;
  }
  // A duration in a form that is no time counts as no duration.
  const std::optional<std::int32_t> seconds = TimeTextToSeconds(DurationText);
  if (DurationText.empty() || !seconds) {
    ConversionError = kDurationEmpty;
    KillEncoder();
    return;
  }
  window_.SetProgressMaximum(*seconds);
}

void ConversionRun::UpdateProgress(platform::ChildProcess& encoder, LogFollower& log) {
  if (StopOrCloseCame()) return;
  DelayWithMessages(kPollInterval,
                    [&] { return log.HasGrown() || !system_.IsProcessRunning(encoder); });
  log.ReadNew();
  const std::string lines = LastLines(log.Text(), 3);
  if (lines.empty()) return;
  const std::string time = ExtractProgressTime(lines);
  const std::string_view wholeTime = TextBeforeFirstDot(time);
  if (wholeTime.empty()) return;
  // A half-written time is no time: the bar stays where it is.
  if (const auto seconds = TimeTextToSeconds(wholeTime)) window_.SetProgressPosition(*seconds);
}

void ConversionRun::JudgeRow(int index, const Row& row) {
  if (system_.FileSizeOf(row.destination) <= kSmallestOutput) {
    ConversionError = kCannotConvertFile;
    system_.DeleteFileForced(row.destination);
  }
  if (!IsStopped && ConversionError.empty() && !system_.FileExists(row.destination)) {
    ConversionError = kCannotConvertFile;
  }
  // A row cut short by the close is judged like a stopped one: its partial output goes.
  if (IsStopped || row.cutShortByClose) {
    window_.SetRowStatus(index, kStatusStopped);
    system_.DeleteFileForced(row.destination);
    return;
  }
  if (ConversionError.empty()) {
    ConversionError =
        FindEncoderError(platform::EncoderTextToUtf8(system_.ReadFileBytes(paths_.logFile, 0)));
  }
  if (!ConversionError.empty()) {
    window_.SetRowStatus(index, kStatusErrorPrefix + ConversionError);
  } else {
    window_.SetRowStatus(index, kStatusConverted);
  }
}

void ConversionRun::DelayWithMessages(std::uint32_t milliseconds,
                                      const std::function<bool()>& endsEarly) {
  const std::uint32_t start = system_.TickCount();
  std::uint32_t now = start;
  do {
    now = system_.TickCount();
    window_.ProcessMessages();
    // Sleep before looking: an encoder that writes without pause would otherwise keep the run
    // reading in a busy loop.
    system_.SleepMilliseconds(1);
    if (endsEarly && endsEarly()) return;
  } while (static_cast<std::uint32_t>(now - start) < milliseconds);
}

}  // namespace tb
