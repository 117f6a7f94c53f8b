#include "engine/source_probe.h"

#include <optional>
#include <string>

#include "engine/encoder_arguments.h"
#include "platform/file_names.h"
#include "platform/program_files.h"
#include "platform/text_encoding.h"

namespace tb {
namespace {

// Enough for a group of sources' descriptions, tags and all.
constexpr std::uint64_t kLongestProbeLog = 1024 * 1024;
// The encoder reads a header in moments; one that takes longer than this (a drive that no longer
// answers) is stopped, and the row goes on without what it would have told.
constexpr std::uint32_t kLongestProbe = 60000;
// How long a stopped probe may take to be gone.
constexpr std::uint32_t kStoppedProbeEndLimit = 5000;
// Where the system gives no notice of a process's end, it is looked at again after this long.
constexpr std::uint32_t kLookAgain = 10;

}  // namespace

std::vector<SourceStreams> ReadProbeLog(System& system, const std::filesystem::path& log,
                                        const std::vector<std::filesystem::path>& sources) {
  std::vector<std::vector<std::string>> names;
  for (const std::filesystem::path& source : sources) names.push_back(EchoedNames({source}));
  std::string text;
  try {
    text = platform::EncoderTextToUtf8(system.ReadFileBytes(log, 0, kLongestProbeLog));
  } catch (const std::exception&) {
    // A log that cannot be read tells nothing; the batch goes on all the same.
  }
  return ReadSourceStreams(text, names);
}

std::optional<SourceStreams> ProbeSource(System& system, BatchControl& control,
                                         const std::filesystem::path& encoderFolder,
                                         const std::filesystem::path& source,
                                         const std::filesystem::path& log) {
  system.DeleteFileForced(log);
  const platform::ProcessLaunch launch{encoderFolder / platform::EncoderFileName(),
                                       ProbeArguments({source}), encoderFolder, log};
  std::optional<platform::ChildProcess> probe = system.StartProcess(launch);
  if (!probe) return std::nullopt;
  const std::uint32_t start = system.TickCount();
  std::optional<std::uint32_t> stoppedAt;
  while (system.IsProcessRunning(*probe)) {
    const std::uint32_t elapsed = system.TickCount() - start;
    if (!stoppedAt && (control.StopOrCloseCame() || elapsed >= kLongestProbe)) {
      stoppedAt = elapsed;
      try {
        system.StopProcess(*probe);
      } catch (const std::exception&) {
        // It only reads a header, and ends with the program at the latest.
      }
    }
    if (stoppedAt && elapsed - *stoppedAt >= kStoppedProbeEndLimit) break;
    const std::uint32_t wait = probe->handle == platform::kNoWaitHandle ? kLookAgain : 1000;
    if (stoppedAt) {
      system.WaitForHandles({probe->handle}, wait);
    } else {
      control.Wait(system, {probe->handle}, wait);
    }
  }
  system.ReleaseProcess(*probe);
  if (stoppedAt) return std::nullopt;
  std::vector<SourceStreams> told = ReadProbeLog(system, log, {source});
  system.DeleteFileForced(log);
  if (told.empty()) return std::nullopt;
  return std::move(told.front());
}

}  // namespace tb
