#pragma once
// One start of a row's encoder, looked after until it has ended: started with the row's
// arguments in its own folder, its log followed (first the start-up check: the log's appearance,
// then a duration or a known error; then the progress, a few times a second), and stopped on Stop,
// on the close, on a failure found in its log, or when neither its log nor its output has grown
// for several minutes (a hung decoder, a source that never ends). Its waits sleep until something
// happens: the encoder's end, the log's growth, a deadline, or Stop and the close.
//
// It runs on its row's thread and keeps to that thread; what it tells goes through the reporter.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_control.h"
#include "engine/batch_reporter.h"
#include "engine/encoder_log_scanner.h"
#include "engine/log_follower.h"
#include "engine/row_outcome.h"
#include "platform/processes.h"
#include "platform/system.h"
#include "platform/waiting.h"

namespace tb {

// An encoder whose log and output have not grown for this long, in milliseconds, has hung: even
// the slowest encode of a long film writes a progress line every few seconds.
inline constexpr std::uint32_t kStallLimit = 5 * 60 * 1000;

// What a row's output may grow to: the largest file its drive holds, where the drive has such a
// limit, and the bit rate (video and sound) that it is written at.
struct OutputLimit {
  std::optional<std::uint64_t> largestFile;
  std::uint64_t bitRate = 0;
};

class EncoderSupervision {
 public:
  // The encoder writes its messages into the log and its output into outputFile.
  EncoderSupervision(System& system, BatchControl& control, BatchReporter& reporter, int row,
                     std::filesystem::path logFile, std::filesystem::path outputFile,
                     OutputLimit limit);

  // Starts the encoder from its folder with the arguments, and returns once it has ended (or
  // could not start). The encoder echoes the file names in its log as these texts: the scanner
  // leaves them out of what it reads as messages. An error of the system while it runs (a stop
  // that is refused, a log that cannot be read) leaves with the encoder stopped.
  void Run(const std::filesystem::path& encoderFolder, std::vector<std::string> arguments,
           std::vector<std::string> echoedNames);

  // The failure that the start-up check or the supervision found, which also had the encoder
  // stopped.
  const std::optional<RowFailure>& Failure() const { return failure_; }
  // The system did not start the encoder.
  bool StartFailed() const { return startFailed_; }
  // The run itself stopped the encoder; an end that it did not cause is the encoder's own failure.
  bool StopSent() const { return stopSent_; }
  // The close (or any quit) ended the encoder while it was still working: its output is partial.
  bool CutShortByClose() const { return cutShortByClose_; }
  // The expected size is above the drive's limit: the encoder was stopped at once.
  bool TooLarge() const { return tooLarge_; }
  // How the encoder ended, once it has.
  const std::optional<platform::ChildProcess>& Ended() const { return ended_; }
  // The encoder's log, read as it grew; its lines are scanned once each.
  LogFollower& Log() { return *log_; }
  const EncoderLogScanner& Scanner() const { return *scanner_; }

 private:
  struct Encoder;

  void Supervise(Encoder& encoder);
  void WaitForEncoderStart(Encoder& encoder);
  void EvaluateStartUp(Encoder& encoder);
  void FollowProgress(Encoder& encoder);
  void StopEncoderIfDue(Encoder& encoder);
  void StopEncoder(Encoder& encoder);
  void WaitForEncoderEnd(Encoder& encoder);
  void Fail(RowFailure failure, Encoder& encoder);
  // Whether neither the log nor the output has grown for kStallLimit; a growth is noted.
  bool Stalled(Encoder& encoder);
  // Waits until endsEarly says so, one of the handles is signalled, Stop or the close comes, or
  // the time has passed. Where a handle is missing (kNoWaitHandle), what it would signal is
  // looked at again after lookAgainAfter milliseconds.
  void WaitUntil(std::uint32_t milliseconds, const std::vector<platform::WaitHandle>& handles,
                 const std::function<bool()>& endsEarly, std::uint32_t lookAgainAfter);

  System& system_;
  BatchControl& control_;
  BatchReporter& reporter_;
  const int row_;
  const std::filesystem::path logFile_;
  const std::filesystem::path outputFile_;
  const OutputLimit limit_;

  std::unique_ptr<EncoderLogScanner> scanner_;
  std::unique_ptr<LogFollower> log_;
  std::optional<RowFailure> failure_;
  bool startFailed_ = false;
  bool stopSent_ = false;
  bool cutShortByClose_ = false;
  bool tooLarge_ = false;
  std::optional<platform::ChildProcess> ended_;
};

}  // namespace tb
