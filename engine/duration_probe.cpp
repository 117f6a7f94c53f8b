#include "engine/duration_probe.h"

#include <string>
#include <utility>

#include "engine/encoder_log_scanner.h"
#include "util/file_names.h"
#include "util/text_routines.h"

namespace tb {

DurationProbe::DurationProbe(System& system, std::filesystem::path encoderProgram,
                             std::filesystem::path encoderFolder, std::filesystem::path log,
                             Found found)
    : system_(system),
      program_(std::move(encoderProgram)),
      folder_(std::move(encoderFolder)),
      log_(std::move(log)),
      found_(std::move(found)) {}

DurationProbe::~DurationProbe() {
  Stop();
}

void DurationProbe::Start(std::vector<std::filesystem::path> sources) {
  Stop();
  sources_ = std::move(sources);
  next_ = 0;
  StartNext();
}

platform::WaitHandle DurationProbe::Handle() const {
  return process_ ? process_->handle : platform::kNoWaitHandle;
}

void DurationProbe::StartNext() {
  while (!process_ && next_ < sources_.size() && !log_.empty()) {
    const std::size_t row = next_++;
    // Only files of data: the encoder would wait for ever on a pipe or a device.
    if (sources_[row].empty() || !system_.IsRegularFile(sources_[row])) continue;
    system_.DeleteFileForced(log_);
    // No output named: the encoder reads the source's header, tells what it holds and ends.
    const platform::ProcessLaunch launch{
        program_, {"-hide_banner", "-nostdin", "-i", PathToUtf8(sources_[row])}, folder_, log_};
    process_ = system_.StartProcess(launch);
    if (process_) running_ = static_cast<int>(row);
  }
}

void DurationProbe::Poll() {
  if (!process_ || system_.IsProcessRunning(*process_)) return;
  system_.ReleaseProcess(*process_);
  process_.reset();
  const std::string source = PathToUtf8(sources_[running_]);
  EncoderLogScanner scanner({source, platform::EncoderTextToUtf8(source)});
  try {
    scanner.Feed(platform::EncoderTextToUtf8(system_.ReadFileBytes(log_, 0, 64 * 1024)));
  } catch (const std::exception&) {
    // A log that cannot be read tells no duration; the batch goes on all the same.
  }
  scanner.Finish();
  const std::optional<std::int32_t> seconds =
      TimeTextToSeconds(TextBeforeFirstDot(scanner.DurationText()));
  if (found_) found_(running_, seconds && !scanner.DurationText().empty() ? seconds : std::nullopt);
  StartNext();
}

void DurationProbe::Stop() {
  next_ = sources_.size();
  if (!process_) return;
  try {
    system_.StopProcess(*process_);
  } catch (const std::exception&) {
    // It ends by itself within moments: it only reads a header.
  }
  for (int tries = 0; tries < 500 && system_.IsProcessRunning(*process_); ++tries) {
    system_.WaitForHandles({process_->handle}, 10);
  }
  system_.ReleaseProcess(*process_);
  process_.reset();
}

}  // namespace tb
