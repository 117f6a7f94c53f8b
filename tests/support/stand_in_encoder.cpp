#include "tests/support/stand_in_encoder.h"

#include "engine/unfinished_output.h"
#include "platform/file_names.h"
#include "platform/program.h"
#include "tests/support/processes.h"

namespace tb::test {

StandInEncoder::StandInEncoder() {
  std::filesystem::create_directories(folder_ / "ffmpeg");
  std::filesystem::create_directories(folder_ / "tmp");
  std::filesystem::create_directories(folder_ / "sound");
  std::filesystem::create_directories(Sources());
  std::filesystem::create_directories(Outputs());
  // The copy has a path of its own, which RunningEncoders compares with each process's program
  // file. Running the shared original would count the encoders of other tests too.
  std::filesystem::copy_file(TB_STAND_IN_ENCODER, EncoderProgram());
}

std::filesystem::path StandInEncoder::EncoderProgram() const {
  return EncoderFolder() / platform::EncoderFileName();
}

void StandInEncoder::Script(const std::string& commands) const {
  WriteFile(EncoderFolder() / "script.txt", commands);
}

void StandInEncoder::ScriptFor(const std::string& sourceName, const std::string& commands) const {
  WriteFile(EncoderFolder() / Utf8ToPath(sourceName + ".script"), commands);
}

void StandInEncoder::Release(const std::string& name) const {
  WriteFile(EncoderFolder() / Utf8ToPath(name), "");
}

RunPaths StandInEncoder::Paths() const {
  return {EncoderFolder(), LogFile()};
}

std::string StandInEncoder::Source(const std::string& name) const {
  const std::filesystem::path file = Sources() / Utf8ToPath(name);
  WriteFile(file, "not really a video");
  return PathToUtf8(file);
}

std::vector<std::filesystem::path> StandInEncoder::UnfinishedOutputs() const {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(Outputs())) {
    if (IsUnfinishedOutputName(PathToUtf8(entry.path().filename()))) found.push_back(entry.path());
  }
  return found;
}

int StandInEncoder::RunningEncoders() const {
  int running = 0;
  for (const test::ProcessEntry& process : test::ListProcesses()) {
    if (process.programFile == EncoderProgram()) ++running;
  }
  return running;
}

// The announced duration of three seconds matches the three progress steps, so the bar can reach
// its maximum before the output is written with the requested size.
std::string SuccessfulScript(int outputBytes) {
  return "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
         "progress 1\nprogress 2\nprogress 3\noutput " +
         std::to_string(outputBytes) + "\n";
}

}  // namespace tb::test
