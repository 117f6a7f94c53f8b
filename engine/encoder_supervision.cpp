#include "engine/encoder_supervision.h"

#include <algorithm>
#include <utility>

#include "engine/drive_fit.h"
#include "engine/encoder_text.h"
#include "engine/row_failures.h"
#include "platform/program_files.h"

namespace tb {
namespace {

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

}  // namespace

// The encoder process, with the notice of its log's growth.
struct EncoderSupervision::Encoder {
  platform::ChildProcess process;
  std::unique_ptr<platform::FileWatch> logWatch;
  std::uint32_t lastRead = 0;
  // The sizes last seen, and when either last changed.
  std::int64_t logSize = -1;
  std::int64_t outputSize = -1;
  std::uint32_t lastGrowth = 0;

  std::uint32_t LookAgainAfter(std::uint32_t interval) const {
    const bool noticed =
        process.handle != platform::kNoWaitHandle && logWatch->Handle() != platform::kNoWaitHandle;
    return noticed ? 0 : interval;
  }
};

EncoderSupervision::EncoderSupervision(System& system, BatchControl& control,
                                       BatchReporter& reporter, int row,
                                       std::filesystem::path logFile,
                                       std::filesystem::path outputFile, OutputLimit limit)
    : system_(system),
      control_(control),
      reporter_(reporter),
      row_(row),
      logFile_(std::move(logFile)),
      outputFile_(std::move(outputFile)),
      limit_(limit) {}

void EncoderSupervision::Run(const std::filesystem::path& encoderFolder,
                             std::vector<std::string> arguments,
                             std::vector<std::string> echoedNames) {
  scanner_ = std::make_unique<EncoderLogScanner>(std::move(echoedNames));
  log_ = std::make_unique<LogFollower>(system_, logFile_, *scanner_);
  platform::ProcessLaunch launch;
  launch.program = encoderFolder / platform::EncoderFileName();
  launch.arguments = std::move(arguments);
  launch.workingFolder = encoderFolder;
  launch.outputFile = logFile_;
  std::optional<platform::ChildProcess> started = system_.StartProcess(launch);
  if (!started) {
    startFailed_ = true;
    return;
  }
  Encoder encoder{*started, system_.WatchFile(logFile_)};
  encoder.lastGrowth = system_.TickCount();

  try {
    Supervise(encoder);
  } catch (...) {
    if (system_.IsProcessRunning(encoder.process)) {
      try {
        StopEncoder(encoder);
      } catch (...) {
        // Nothing more can be done about it here; the row tells of the first error.
      }
      WaitForEncoderEnd(encoder);
    }
    system_.ReleaseProcess(encoder.process);
    throw;
  }
  ended_ = encoder.process;
  system_.ReleaseProcess(encoder.process);
}

void EncoderSupervision::Supervise(Encoder& encoder) {
  WaitForEncoderStart(encoder);
  bool running = true;
  do {
    StopEncoderIfDue(encoder);
    running = system_.IsProcessRunning(encoder.process);
    FollowProgress(encoder);
  } while (running && !control_.Closing());
  // The application is ending while the encoder still works: stop it, and see it gone before
  // returning, for nobody looks after it once the program has ended.
  if (running) {
    StopEncoderIfDue(encoder);
    WaitForEncoderEnd(encoder);
  }
}

void EncoderSupervision::StopEncoderIfDue(Encoder& encoder) {
  const bool closing = control_.Closing();
  if (!closing && !control_.Stopped() && !failure_) return;
  if (closing && system_.IsProcessRunning(encoder.process)) cutShortByClose_ = true;
  if (!stopSent_) StopEncoder(encoder);
}

void EncoderSupervision::StopEncoder(Encoder& encoder) {
  // Exactly the encoder this run started, and what it started: never another copy's.
  stopSent_ = true;
  system_.StopProcess(encoder.process);
}

void EncoderSupervision::Fail(RowFailure failure, Encoder& encoder) {
  failure_ = std::move(failure);
  StopEncoder(encoder);
}

bool EncoderSupervision::Stalled(Encoder& encoder) {
  const std::int64_t log = system_.FileSizeOf(logFile_);
  const std::int64_t output = system_.FileSizeOf(outputFile_);
  const std::uint32_t now = system_.TickCount();
  if (log != encoder.logSize || output != encoder.outputSize) {
    encoder.logSize = log;
    encoder.outputSize = output;
    encoder.lastGrowth = now;
    return false;
  }
  return now - encoder.lastGrowth >= kStallLimit;
}

void EncoderSupervision::WaitForEncoderEnd(Encoder& encoder) {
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

void EncoderSupervision::WaitForEncoderStart(Encoder& encoder) {
  // Phase 1: the log file.
  const std::uint32_t start = system_.TickCount();
  while (!system_.FileExists(logFile_)) {
    const std::uint32_t elapsed = system_.TickCount() - start;
    WaitUntil(
        kLogLookInterval, {}, [&] { return system_.FileExists(logFile_); },
        kLookAgainWhileStarting);
    if (elapsed / 1000.0 >= kLogAppearanceLimit) {
      // The check itself stops nothing: the supervision does, right after it.
      failure_ = FailureOf(FailureReason::CannotStartEncoder);
      return;
    }
  }

  // Phase 2: a duration or a known error, read as soon as the encoder writes it. It also ends
  // when the encoder has ended, or on Stop or the close, which the supervision then handles.
  while (true) {
    WaitUntil(
        kPollInterval, {encoder.process.handle, encoder.logWatch->Handle()},
        [&] {
          encoder.logWatch->Clear();
          return log_->HasGrown() || !system_.IsProcessRunning(encoder.process) ||
                 control_.StopOrCloseCame();
        },
        encoder.LookAgainAfter(kLookAgainWhileStarting));
    const bool ended = !system_.IsProcessRunning(encoder.process);
    if (ended) {
      log_->ReadToEnd();
    } else {
      log_->ReadNew();
    }
    if (scanner_->SawDuration() || !scanner_->Error().empty()) break;
    if (control_.StopOrCloseCame()) return;
    if (ended) break;
    // An encoder that hangs opening its source never tells a duration.
    if (Stalled(encoder)) return Fail(FailureOf(FailureReason::EncoderStalled), encoder);
  }

  // Phase 3: the evaluation.
  EvaluateStartUp(encoder);
  encoder.lastRead = system_.TickCount();
}

void EncoderSupervision::EvaluateStartUp(Encoder& encoder) {
  if (TextBeforeFirstDot(scanner_->DurationText()) == "N/A") {
    return Fail(FailureOf(FailureReason::DurationUnknown), encoder);
  }
  if (!scanner_->Error().empty()) return Fail(EncoderMessageFailure(scanner_->Error()), encoder);
  // A duration in a form that is no time counts as no duration.
  const std::optional<std::int32_t> seconds = scanner_->DurationSeconds();
  if (!seconds) return Fail(FailureOf(FailureReason::DurationEmpty), encoder);
  reporter_.DurationKnown(row_, *seconds);
  // Hours of encoding that the drive cannot hold end now, not at its limit (a source whose length
  // was not known before its encoder started, or was told otherwise).
  if (limit_.largestFile && !FitsDrive(*seconds, limit_.bitRate, *limit_.largestFile)) {
    tooLarge_ = true;
    Fail(FailureOf(FailureReason::TooLargeForDrive), encoder);
  }
}

void EncoderSupervision::FollowProgress(Encoder& encoder) {
  const auto ended = [&] { return !system_.IsProcessRunning(encoder.process); };
  if (control_.StopOrCloseCame()) {
    // The stop is under way: wait for the encoder to be gone, not in a busy loop.
    WaitUntil(kPollInterval, {encoder.process.handle}, ended,
              encoder.process.handle == platform::kNoWaitHandle ? kLookAgainForTheEnd : 0);
    return;
  }
  const std::uint32_t sinceRead = system_.TickCount() - encoder.lastRead;
  if (sinceRead < kProgressInterval) {
    WaitUntil(
        kProgressInterval - sinceRead, {encoder.process.handle},
        [&] { return ended() || control_.StopOrCloseCame(); },
        encoder.process.handle == platform::kNoWaitHandle ? kLookAgainWhileEncoding : 0);
  }
  WaitUntil(
      kPollInterval - kProgressInterval, {encoder.process.handle, encoder.logWatch->Handle()},
      [&] {
        encoder.logWatch->Clear();
        return log_->HasGrown() || ended() || control_.StopOrCloseCame();
      },
      encoder.LookAgainAfter(kLookAgainWhileEncoding));
  log_->ReadNew();
  encoder.lastRead = system_.TickCount();
  // No report yet, or one whose time is no time, leaves the bar where it is.
  if (const auto seconds = scanner_->ProgressSeconds()) reporter_.Progress(row_, *seconds);
  if (!failure_ && Stalled(encoder)) Fail(FailureOf(FailureReason::EncoderStalled), encoder);
}

void EncoderSupervision::WaitUntil(std::uint32_t milliseconds,
                                   const std::vector<platform::WaitHandle>& handles,
                                   const std::function<bool()>& endsEarly,
                                   std::uint32_t lookAgainAfter) {
  const std::uint32_t start = system_.TickCount();
  for (;;) {
    if (endsEarly && endsEarly()) return;
    const std::uint32_t elapsed = system_.TickCount() - start;
    if (elapsed >= milliseconds) return;
    std::uint32_t wait = milliseconds - elapsed;
    if (lookAgainAfter > 0) wait = std::min(wait, lookAgainAfter);
    control_.Wait(system_, handles, wait);
  }
}

}  // namespace tb
