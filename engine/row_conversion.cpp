#include "engine/row_conversion.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/encoder_arguments.h"
#include "engine/encoder_messages.h"
#include "engine/encoder_text.h"
#include "engine/encoder_version.h"
#include "engine/mp4_shape.h"
#include "engine/output_frame_rate.h"
#include "engine/row_failures.h"
#include "engine/source_kind.h"
#include "engine/source_probe.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/text_encoding.h"

namespace tb {

RowConversion::RowConversion(RowSurroundings shared, int row, int slot, int preset)
    : shared_(shared),
      row_(row),
      preset_(preset),
      source_(shared.setup.sources.at(row)),
      logFile_(shared.setup.slotLogs.at(slot)) {}

void RowConversion::Run() {
  try {
    Convert();
  } catch (const std::exception& error) {
    DiscardOutput();
    Finish(
        FailedOutcome(FailureWithWords(FailureReason::RunError, error.what()), SystemWords(error)));
  }
}

void RowConversion::Convert() {
  System& system = shared_.system;
  // Rows running at once take their output names in list order, as they would one by one.
  OutputNames::Turn turn(shared_.names, row_);
  if (logFile_.empty()) return Finish(FailedOutcome(FailureOf(FailureReason::NoLogFolder)));
  // The previous file's log goes first, so the start-up check sees only the new one.
  system.DeleteFileForced(logFile_);
  if (!system.IsRegularFile(source_)) {
    if (system.IdentityOf(source_)) {
      // A folder, a device or a pipe: the encoder would wait for ever on some of them.
      return Finish(OutcomeOf(RowOutcomeKind::NotAVideoFile, RowFinding::NotAFile));
    }
    failure_ = FailureOf(FailureReason::CannotFindFile);
  } else if (shared_.setup.encoderFolder.empty()) {
    return Finish(OutcomeOf(RowOutcomeKind::NoEncoder, RowFinding::EncoderNotFound));
  } else if (RefersToOtherFiles(ProbedStart(system, source_))) {
    return Finish(OutcomeOf(RowOutcomeKind::NotAVideoFile, RowFinding::ListOfOtherFiles));
  }
  destination_ =
      shared_.names.Take(platform::AbsolutePath(shared_.control.OutputFolder() / ""), source_);
  const std::filesystem::path folder = destination_.parent_path();
  // In the row's turn still, so that no later row writes into the folder before it is clean.
  if (!failure_ && shared_.names.FirstUse(folder)) {
    RemoveAbandonedOutputs(system, folder, shared_.names.Sources());
  }
  turn.Pass();
  if (!failure_) {
    try {
      output_ = CreateUnfinishedOutput(system, folder);
      limit_.largestFile = system.LargestFileIn(folder);
    } catch (const std::system_error& error) {
      // No encoder starts; the row tells why.
      failure_ = FailureOf(FailureReason::CannotConvertFile);
      systemWords_ = SystemWords(error);
    }
  }
  if (!failure_) ChooseOutput(DescribeSource());
  if (fit_.tooLong) {
    DiscardOutput();
    RowOutcome outcome = FailedOutcome(FailureOf(FailureReason::TooLargeForDrive));
    outcome.fittedToDrive = DriveFitNote{fit_.videoBitRate, LowestFittedBitRate(preset_)};
    return Finish(std::move(outcome));
  }
  limit_.bitRate = PresetBitsPerSecond(preset_) - PresetVideoBitRate(preset_) + fit_.videoBitRate;
  StartEncoder(SourceSound::Present);
  if (!shared_.control.StopOrCloseCame() && Soundless()) {
    // A picture without sound: once more, with a silent track made for it, as the consoles
    // want a sound track in every video.
    failure_.reset();
    // Renamed before it is deleted: on Windows a deleted file keeps its name until every
    // handle to it has closed (the stopped encoder's may outlive its end), and the new log is
    // made under that name.
    const std::filesystem::path firstTry =
        logFile_.parent_path() / ("row-" + std::to_string(row_ + 1) + "-with-sound.log");
    system.DeleteFileForced(system.RenameReplacing(logFile_, firstTry) ? firstTry : logFile_);
    StartEncoder(SourceSound::Absent,
                 encoder_ ? encoder_->Scanner().DurationText() : std::string());
  }
  Judge();
}

std::optional<SourceStreams> RowConversion::DescribeSource() {
  if (std::optional<SourceStreams> probed = shared_.probed.Take(row_)) return probed;
  // Beside the encoder's log, under a name of its own.
  std::filesystem::path log = logFile_;
  log.replace_filename(logFile_.stem().native() + std::filesystem::path("-source").native() +
                       logFile_.extension().native());
  return ProbeSource(shared_.system, shared_.control, shared_.setup.encoderFolder, source_, log);
}

void RowConversion::ChooseOutput(const std::optional<SourceStreams>& source) {
  // A description whose shape a file's text has broken tells nothing: the preset's own choices.
  const SourceStreams* told = source && source->trusted ? &*source : nullptr;
  choices_.frameRate =
      OutputFrameRate(told ? told->First(StreamKind::Video) : nullptr, PresetFrameRate(preset_));
  std::optional<double> seconds;
  if (told && told->duration) seconds = double(*told->duration) / 1000;
  fit_ = FitToDrive(preset_, seconds, limit_.largestFile);
  if (fit_.fitted) choices_.videoBitRate = fit_.videoBitRate;
  // A title of the source's own goes over to the output by itself; else the output is named
  // after its source, not after its file ("Converted-...").
  const bool ownTitle = !told || told->Title().find_first_not_of(" \t\n") != std::string::npos;
  if (!ownTitle) choices_.title = ExtractFileBaseName(source_);
}

void RowConversion::StartEncoder(SourceSound sound, const std::string& sourceDuration) {
  if (failure_) return;
  encoder_ = std::make_unique<EncoderSupervision>(shared_.system, shared_.control, shared_.reporter,
                                                  row_, logFile_, output_.file, limit_);
  // The encoder echoes both names as it is given them: the temporary one it writes under, not the
  // final one.
  encoder_->Run(shared_.setup.encoderFolder,
                EncoderArguments(preset_, source_, output_.file, sound,
                                 shared_.setup.encoderThreads, sourceDuration, choices_),
                EchoedNames({source_, output_.file}));
  failure_ = encoder_->Failure();
  if (encoder_->Scanner().SawLogLevelRefused()) {
    // FFmpeg before 4.1 stops at the log's arguments: its version tells why, in words.
    tooOldEncoder_ = TooOldEncoderVersion();
    if (!tooOldEncoder_.empty()) failure_ = FailureOf(FailureReason::EncoderTooOld);
  }
}

std::string RowConversion::TooOldEncoderVersion() {
  System& system = shared_.system;
  std::filesystem::path log = logFile_;
  log.replace_extension(".version.txt");
  platform::ProcessLaunch launch;
  launch.program = shared_.setup.encoderFolder / platform::EncoderFileName();
  launch.arguments = {std::string(kEncoderVersionArgument)};
  launch.workingFolder = shared_.setup.encoderFolder;
  launch.outputFile = log;
  const std::optional<platform::ChildProcess> started = system.StartProcess(launch);
  if (!started) return {};
  platform::ChildProcess process = *started;
  // It answers at once; one that does not is given a few seconds, then stopped.
  constexpr std::uint32_t kAnswerLimit = 5000;
  constexpr std::uint32_t kLookAgain = 10;
  // The version line comes first, well within this.
  constexpr std::size_t kVersionBytes = 4096;
  const std::uint32_t start = system.TickCount();
  while (system.IsProcessRunning(process) && system.TickCount() - start < kAnswerLimit) {
    system.WaitForHandles({process.handle}, kLookAgain);
  }
  std::string output;
  if (system.IsProcessRunning(process)) {
    system.StopProcess(process);
  } else {
    output = platform::EncoderTextToUtf8(system.ReadFileBytes(log, 0, kVersionBytes));
  }
  system.ReleaseProcess(process);
  system.DeleteFileForced(log);
  return PredatesFFmpeg41(output) ? EncoderVersionLine(output) : std::string();
}

bool RowConversion::Soundless() {
  // The encoder says so at once, before or just after it tells the duration.
  if (IsEncoderMessage(failure_, kNoSoundInSource)) return true;
  if (failure_ || !encoder_) return false;
  encoder_->Log().ReadToEnd();
  return encoder_->Scanner().Error() == kNoSoundInSource;
}

void RowConversion::Judge() {
  System& system = shared_.system;
  const BatchControl& control = shared_.control;
  const std::filesystem::path& written = output_.file;
  // Failures the supervision foresaw say more than the output's size.
  const bool foreseen =
      encoder_ &&
      (encoder_->TooLarge() || (failure_ && failure_->reason == FailureReason::EncoderStalled));
  const std::int64_t writtenSize = system.FileSizeOf(written);
  if (!foreseen && tooOldEncoder_.empty() && writtenSize <= kSmallestOutput) {
    failure_ = FailureOf(FailureReason::CannotConvertFile);
  }
  if (!control.Stopped() && !failure_ && !system.FileExists(written)) {
    failure_ = FailureOf(FailureReason::CannotConvertFile);
  }
  // A row cut short by the close is judged like a stopped one: its partial output goes.
  if (control.Stopped() || (encoder_ && encoder_->CutShortByClose())) {
    DiscardOutput();
    return Finish(OutcomeOf(RowOutcomeKind::Stopped));
  }
  if (!failure_ && encoder_) {
    // The final scan: the rest of the log, a piece at a time.
    encoder_->Log().ReadToEnd();
    const EncoderLogScanner& scanner = encoder_->Scanner();
    if (!scanner.Error().empty()) failure_ = EncoderMessageFailure(scanner.Error());
    // An encoder that failed, or was ended by anyone but this run, left a file that does not
    // play, whatever its size.
    const std::optional<platform::ChildProcess>& ended = encoder_->Ended();
    if (!failure_ && ended && !encoder_->StopSent() &&
        (ended->endedAbnormally || ended->exitCode != 0)) {
      failure_ = EncoderEndFailure(*ended);
    }
    if (!failure_) failure_ = OutputFailure();
    if (Mentions(scanner.FirstErrorMessage(), FailureCause::FileTooLarge)) {
      failure_ = FailureOf(FailureReason::TooLargeForDrive);
    }
  }
  if (!failure_ && !output_.hold) failure_ = FailureOf(FailureReason::CannotConvertFile);
  if (!failure_) {
    try {
      output_.hold->MoveTo(destination_);
      output_.hold.reset();
    } catch (const std::exception& error) {
      failure_ = FailureWithWords(FailureReason::RunError, error.what());
      systemWords_ = SystemWords(error);
    }
  }
  DiscardOutput();
  if (!failure_) return Finish(OutcomeOf(RowOutcomeKind::Converted));

  // What the engine found says why, before any words: the source gone, the encoder not started,
  // the output deleted under it.
  const bool sourceGone = !system.IdentityOf(source_);
  const bool notStarted = !sourceGone && encoder_ && encoder_->StartFailed();
  const bool outputGone = !sourceGone && !notStarted && encoder_ && !systemWords_ &&
                          writtenSize < 0 && encoder_->Scanner().SawSummary();
  if (sourceGone) failure_ = FailureOf(FailureReason::CannotFindFile);
  RowOutcome outcome =
      FailedOutcome(*failure_, sourceGone || notStarted || outputGone ? FailureWords{} : Words());
  outcome.sourceGone = sourceGone;
  if (notStarted) outcome.finding = RowFinding::EncoderNotStarted;
  if (outputGone) outcome.finding = RowFinding::OutputGone;
  Finish(std::move(outcome));
}

std::optional<RowFailure> RowConversion::OutputFailure() {
  const EncoderLogScanner& scanner = encoder_->Scanner();
  if (scanner.SawOutputFileError()) return FailureOf(FailureReason::EncoderDidNotFinish);
  const Mp4Shape shape = ReadMp4Shape(shared_.system, output_.file);
  // An encoder cut off before its end writes no movie box. Its closing summary may be missing
  // while the file is whole (a log whose drive filled up), or there while it is not (a forged
  // one, a drive that lost the file's end).
  if (!shape.whole) {
    return FailureOf(scanner.SawSummary() ? FailureReason::IncompleteOutput
                                          : FailureReason::EncoderDidNotFinish);
  }
  // A duration that the encoder only guessed from the bit rate proves nothing either way.
  const std::optional<double> source = EncoderTimeExactSeconds(scanner.DurationText());
  if (source && !scanner.DurationEstimated() && !LastsAsLongAs(*shape.durationSeconds, *source)) {
    return FailureOf(FailureReason::IncompleteOutput);
  }
  return std::nullopt;
}

FailureWords RowConversion::Words() const {
  // A version line names no file.
  if (!tooOldEncoder_.empty()) return {{tooOldEncoder_}, tooOldEncoder_};
  if (systemWords_) return *systemWords_;
  if (!encoder_ || encoder_->TooLarge()) return {};
  // The encoder's first error is the cause; a known message found later follows it.
  const EncoderLogScanner& scanner = encoder_->Scanner();
  const std::string& first = scanner.FirstErrorLine();
  const std::string& known = scanner.ErrorLine();
  if (!first.empty()) {
    if (known.empty() || known == first) return {{first}, scanner.FirstErrorMessage()};
    return {{first, known}, scanner.FirstErrorMessage() + "\n" + scanner.ErrorMessage()};
  }
  if (!known.empty()) return {{known}, scanner.ErrorMessage()};
  // Their names were taken out: the lines are the encoder's own words alone. Empty: the failure
  // says all there is.
  FailureWords words;
  for (const std::string& line : scanner.LastMessageLines()) {
    words.lines.push_back(line);
    words.withoutNames += line + "\n";
  }
  return words;
}

void RowConversion::DiscardOutput() {
  if (!output_.hold) return;
  output_.hold->Remove();
  output_.hold.reset();
}

void RowConversion::Finish(RowOutcome outcome) {
  outcome.destination = destination_;
  if (outcome.kind == RowOutcomeKind::Converted && fit_.fitted) {
    outcome.fittedToDrive = DriveFitNote{fit_.videoBitRate, LowestFittedBitRate(preset_)};
  }
  if (encoder_) {
    try {
      outcome.log = shared_.reporter.KeepLog(logFile_);
    } catch (const std::exception&) {
      // Told without its log.
    }
  }
  shared_.reporter.RowFinished(row_, std::move(outcome));
}

}  // namespace tb
