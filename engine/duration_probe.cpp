#include "engine/duration_probe.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/encoder_arguments.h"
#include "engine/source_kind.h"
#include "engine/source_probe.h"
#include "platform/file_names.h"
#include "platform/processes.h"
#include "platform/waiting.h"

namespace tb {
namespace {

constexpr std::size_t kSourcesPerProbe = 16;

}  // namespace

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
  // The first probe starts at the first poll, once the first conversion is under way: starting
  // a process takes a moment that the first row should not wait for.
}

platform::WaitHandle DurationProbe::Handle() const {
  return process_ ? process_->handle : platform::kNoWaitHandle;
}

void DurationProbe::StartNext() {
  if (process_ || log_.empty()) return;
  // One encoder for a group of sources: starting a process costs more than reading a header.
  probing_.clear();
  std::vector<std::filesystem::path> probed;
  for (; next_ < sources_.size() && probing_.size() < kSourcesPerProbe; ++next_) {
    // Only files of data: the encoder would wait for ever on a pipe or a device. Nor a list of
    // other files, which could name one.
    if (!system_.IsRegularFile(sources_[next_]) ||
        RefersToOtherFiles(ProbedStart(system_, sources_[next_]))) {
      continue;
    }
    probing_.push_back(static_cast<int>(next_));
    probed.push_back(sources_[next_]);
  }
  if (probing_.empty()) return;
  system_.DeleteFileForced(log_);
  platform::ProcessLaunch launch{program_, ProbeArguments(probed), folder_, log_};
  // Never at the conversion's expense.
  launch.lowPriority = true;
  process_ = system_.StartProcess(launch);
  if (!process_) probing_.clear();
}

void DurationProbe::Poll() {
  if (!process_) return StartNext();
  if (system_.IsProcessRunning(*process_)) return;
  system_.ReleaseProcess(*process_);
  process_.reset();
  std::vector<std::filesystem::path> sources;
  for (int row : probing_) sources.push_back(sources_[row]);
  std::vector<SourceStreams> described = ReadProbeLog(system_, log_, sources);
  // The encoder stops at the first source it cannot open: that one is not described, and the
  // sources after it are asked again.
  const std::size_t told = std::min(described.size() + 1, probing_.size());
  for (std::size_t input = 0; input < told; ++input) {
    if (!found_) break;
    found_(probing_[input],
           input < described.size() ? std::optional(std::move(described[input])) : std::nullopt);
  }
  if (told < probing_.size()) next_ = std::min<std::size_t>(next_, probing_[told]);
  StartNext();
}

void DurationProbe::SkipThrough(int row) {
  next_ = std::max(next_, static_cast<std::size_t>(std::max(row + 1, 0)));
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
