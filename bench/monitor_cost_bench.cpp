// What following the encoder's log costs the engine: a stand-in encoder writes the progress lines
// of a long film as fast as it can, and the engine's own processor time (this process only; the
// encoder is another process) is set against the wall time, for logs of growing length.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/conversion_run.h"
#include "platform/file_names.h"
#include "tests/support/recorded_batch.h"
#include "tests/support/stand_in_encoder.h"

int main() {
  std::printf("%-12s %10s %10s %12s %12s %14s\n", "film", "log (MB)", "wall (s)", "engine CPU (s)",
              "CPU / wall", "CPU per MB (ms)");
  // The encoder reports its progress twice a second.
  for (const int hours : {1, 2, 3, 6}) {
    const long lines = hours * 3600L * 2;
    tb::test::StandInEncoder encoder;
    encoder.Script("say   Duration: " + std::to_string(hours) +
                   ":00:00.00, start: 0.000000, bitrate: 900 kb/s\nflood " + std::to_string(lines) +
                   "\noutput 6000\n");
    tb::test::RecordedBatch window;
    window.outputFolder = tb::PathToUtf8(encoder.Outputs());
    window.AddRow(encoder.Source("film.avi"));
    tb::System system;

    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    window.Run(system, encoder.Paths());
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The row's log, kept under a name of its own when the row ended.
    const double megabytes = double(std::filesystem::file_size(window.rows[0].outcome.log)) / 1e6;
    if (window.rows[0].outcome.kind != tb::RowOutcomeKind::Converted) {
      std::fprintf(stderr, "unexpected status: %s\n", window.rows[0].status.c_str());
      return 1;
    }
    std::printf("%-12s %10.2f %10.3f %12.3f %12.1f%% %14.2f\n",
                (std::to_string(hours) + " h").c_str(), megabytes, wall, cpu, 100 * cpu / wall,
                1000 * cpu / megabytes);
  }
  return 0;
}
