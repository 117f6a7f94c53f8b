#pragma once
// Reads what every listed source holds before and while the batch runs, cheaply: the encoder
// opens a group of sources, describes them (their durations for the batch's estimate, their
// streams for the rows that have not started yet) and ends, one group at a time beside the
// conversion and at a lower priority. The run polls it whenever it wakes up and wakes up when a
// probe ends, so no row waits for it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/source_streams.h"
#include "platform/processes.h"
#include "platform/system.h"
#include "platform/waiting.h"

namespace tb {

class DurationProbe {
 public:
  // Called with the row and what the encoder told of its source (none for a source it could not
  // open).
  using Found = std::function<void(int row, std::optional<SourceStreams> streams)>;

  DurationProbe(System& system, std::filesystem::path encoderProgram,
                std::filesystem::path encoderFolder, std::filesystem::path log, Found found);
  // Stops a probe that still runs.
  ~DurationProbe();
  DurationProbe(const DurationProbe&) = delete;
  DurationProbe& operator=(const DurationProbe&) = delete;

  // The sources by row; the first probe starts at the first poll.
  void Start(std::vector<std::filesystem::path> sources);
  // Takes the result of a probe that has ended and starts the next one.
  void Poll();
  // The rows up to this one are being converted or done: their conversions tell their durations.
  void SkipThrough(int row);
  // Signalled when the running probe ends; kNoWaitHandle when none runs.
  platform::WaitHandle Handle() const;
  // Stops the running probe; no further one starts.
  void Stop();

 private:
  void StartNext();

  System& system_;
  std::filesystem::path program_;
  std::filesystem::path folder_;
  std::filesystem::path log_;
  Found found_;
  std::vector<std::filesystem::path> sources_;
  std::size_t next_ = 0;
  // The rows of the running probe, in the order of its inputs.
  std::vector<int> probing_;
  std::optional<platform::ChildProcess> process_;
};

}  // namespace tb
