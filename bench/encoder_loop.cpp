// Runs the encoder commands that a batch runs for the given files, back to back and with nothing
// else: the baseline that the batch-overhead benchmark sets the command-line program against
// where no POSIX shell runs the encoder (under Wine).
//
//   encoder_loop ENCODER PRESET OUTPUT-FOLDER LOG FILE...

#include <cstdio>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/encoder_arguments.h"
#include "engine/presets.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "tests/support/processes.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words = tb::platform::ProgramArguments(argc, argv);
  if (words.size() < 5) {
    std::fprintf(stderr, "usage: encoder_loop ENCODER PRESET OUTPUT-FOLDER LOG FILE...\n");
    return 2;
  }
  const std::filesystem::path encoder = tb::Utf8ToPath(words[1]);
  const int preset = std::stoi(words[2]);
  const std::string folder = tb::WithTrailingDelimiter(words[3]);
  const std::filesystem::path log = tb::Utf8ToPath(words[4]);
  for (std::size_t at = 5; at < words.size(); ++at) {
    const std::string& source = words[at];
    const std::string destination =
        folder + "Converted-" + tb::ExtractFileBaseName(tb::Utf8ToPath(source)) + ".mp4";
    tb::platform::DeleteFileForced(log);
    std::vector<std::string> arguments(tb::kEncoderLogArguments.begin(),
                                       tb::kEncoderLogArguments.end());
    for (std::string& argument : tb::BuildPresetArgumentList(preset, source, destination)) {
      arguments.push_back(std::move(argument));
    }
    auto child = tb::platform::StartProcess({encoder, arguments, encoder.parent_path(), log});
    if (!child) {
      std::fprintf(stderr, "encoder_loop: cannot start the encoder\n");
      return 1;
    }
    while (tb::platform::IsProcessRunning(*child)) tb::test::SleepMilliseconds(1);
    tb::platform::ReleaseProcess(*child);
  }
  return 0;
}
