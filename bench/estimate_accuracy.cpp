// How good the batch's remaining-time estimate is: a batch of mixed sources (short and long, small
// and large pictures) is converted with the real encoder, every estimate is recorded, and the
// estimate shown when the batch was 10 %, 25 % and 50 % done is set against the time the batch
// really took from then on.
//   estimate_accuracy ENCODER-FOLDER [PRESET]

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "platform/waiting.h"
#include "tests/support/recorded_batch.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both values are spliced as text into the encoder's generated test input, so size has to be in
// its WIDTHxHEIGHT form.
struct Source {
  int seconds;
  const char* size;
};

// Short and long, small and large: the speed differs from one to the next.
constexpr Source kSources[] = {{4, "320x240"},  {30, "640x360"},   {8, "1280x720"},
                               {60, "320x240"}, {15, "1920x1080"}, {3, "160x120"},
                               {40, "854x480"}, {20, "1280x720"}};

// Stamps each estimate with the moment it arrived, on the same steady clock that main reads when
// the batch ends, so that subtracting the two gives the time that was really left. The samples
// stay in order of arrival, which main's search for the first match relies on.
class RecordingWindow : public tb::test::RecordedBatch {
 public:
  struct Sample {
    Clock::time_point at;
    tb::BatchEstimate estimate;
  };
  std::vector<Sample> samples;
  void BatchEstimated(const tb::BatchEstimate& estimate) override {
    samples.push_back({Clock::now(), estimate});
  }
};

// Encodes one source and blocks until the encoder has ended. False means either that it could not
// be started or that it exited with a code other than 0.
bool Make(const std::filesystem::path& encoder, const std::filesystem::path& file,
          const Source& source, const std::filesystem::path& log) {
  const std::string duration = std::to_string(source.seconds);
  // Two generated inputs of equal length, a test picture and a tone, give the file both video and
  // sound. The first entry of kSources asks for testsrc2=duration=4:size=320x240:rate=25, which is
  // 100 frames.
  tb::platform::ProcessLaunch launch{
      encoder,
      {"-y", "-f", "lavfi", "-i",
       "testsrc2=duration=" + duration + ":size=" + source.size + ":rate=25", "-f", "lavfi", "-i",
       "sine=frequency=440:duration=" + duration, "-c:v", "mpeg4", "-q:v", "4", "-c:a", "mp2",
       tb::PathToUtf8(file)},
      file.parent_path(),
      log};
  // All sources share one log path, so the previous encoder's log is removed first.
  tb::platform::DeleteFileForced(log);
  auto child = tb::platform::StartProcess(launch);
  if (!child) return false;
  while (tb::platform::IsProcessRunning(*child)) tb::platform::WaitForHandles({child->handle}, 100);
  tb::platform::ReleaseProcess(*child);
  return child->exitCode == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: estimate_accuracy ENCODER-FOLDER [PRESET]\n");
    return 2;
  }
  // An absolute path keeps its meaning whatever folder a child process runs in.
  const std::filesystem::path encoderFolder = std::filesystem::absolute(tb::Utf8ToPath(argv[1]));
  const int preset = argc > 2 ? std::stoi(argv[2]) : 2;
  const std::filesystem::path encoder = encoderFolder / tb::platform::EncoderFileName();
  tb::test::TempFolder folder;
  std::filesystem::create_directories(folder / "out");

  RecordingWindow window;
  window.presetIndex = preset;
  window.outputFolder = tb::PathToUtf8(folder / "out");
  window.longestRealWait = 1000;
  int videoSeconds = 0;
  for (std::size_t at = 0; at < std::size(kSources); ++at) {
    const std::filesystem::path file = folder / ("source-" + std::to_string(at) + ".avi");
    if (!Make(encoder, file, kSources[at], folder / "make.log")) {
      std::fprintf(stderr, "cannot make %s\n", tb::PathToUtf8(file).c_str());
      return 1;
    }
    window.AddRow(tb::PathToUtf8(file));
    // Adds up to 180 s for the eight sources.
    videoSeconds += kSources[at].seconds;
  }

  tb::System system;
  // Taken only now, so that making the sources does not count towards the batch's time.
  const Clock::time_point start = Clock::now();
  window.Run(system, {encoderFolder, folder / "conversion_output1.txt"});
  const Clock::time_point end = Clock::now();
  // One row that did not convert ends the program without figures, since the measured time would
  // not be that of a full batch.
  for (const auto& row : window.rows) {
    if (row.outcome.kind != tb::RowOutcomeKind::Converted) {
      std::fprintf(stderr, "%s: %s\n", row.caption.c_str(), row.status.c_str());
      return 1;
    }
  }
  const double total = std::chrono::duration<double>(end - start).count();
  std::printf("%zu sources, %d s of video, preset %d: the batch took %.1f s\n", std::size(kSources),
              videoSeconds, preset, total);
  std::printf("%8s %14s %14s %10s\n", "done", "estimated (s)", "true (s)", "error");
  for (const int percent : {10, 25, 50}) {
    for (const auto& sample : window.samples) {
      // Takes the first estimate at or past the mark that names a time: with samples at 8, 12 and
      // 30 %, the 10 % line uses the one at 12 and the 25 % line the one at 30. A mark without
      // such a sample prints no line.
      if (sample.estimate.percent < percent || !sample.estimate.secondsLeft) continue;
      const double truth = std::chrono::duration<double>(end - sample.at).count();
      const double estimated = *sample.estimate.secondsLeft;
      // A positive error means the estimate was too long: 90 s estimated against 100 s true prints
      // -10%.
      std::printf("%7d%% %14.0f %14.1f %+9.0f%%\n", percent, estimated, truth,
                  100 * (estimated - truth) / truth);
      break;
    }
  }
  return 0;
}
