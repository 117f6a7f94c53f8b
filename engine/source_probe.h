#pragma once
// Asking the encoder what sources hold before they are converted: it opens them, describes each
// one in its log (source_streams.h) and ends, as it does when given no output. The batch asks for
// its sources in groups beside the conversions (duration_probe.h); a row whose source it has not
// reached yet asks for its own before its encoder starts.

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/batch_control.h"
#include "engine/source_streams.h"
#include "platform/system.h"

namespace tb {

// What a probe's log tells of its sources, by input, in the order they were given.
std::vector<SourceStreams> ReadProbeLog(System& system, const std::filesystem::path& log,
                                        const std::vector<std::filesystem::path>& sources);

// One source's streams, told by the encoder in that folder into that log, which is deleted once
// read. None when the encoder cannot be started or cannot open the source, and when Stop or the
// close comes first (the encoder is then stopped).
std::optional<SourceStreams> ProbeSource(System& system, BatchControl& control,
                                         const std::filesystem::path& encoderFolder,
                                         const std::filesystem::path& source,
                                         const std::filesystem::path& log);

}  // namespace tb
