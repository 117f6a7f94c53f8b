// Prints, as a POSIX shell script, the encoder commands that a batch runs for the given files:
// the baseline that the batch-overhead benchmark sets the command-line program against.
//
//   encoder_commands ENCODER PRESET OUTPUT-FOLDER LOG FILE...

#include <cstdio>
#include <string>

#include "engine/conversion_run.h"
#include "engine/encoder_arguments.h"
#include "engine/presets.h"
#include "platform/file_names.h"

namespace {

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: encoder_commands ENCODER PRESET OUTPUT-FOLDER LOG FILE...\n");
    return 2;
  }
  const std::string encoder = argv[1];
  const int preset = std::stoi(argv[2]);
  const std::string folder = tb::WithTrailingDelimiter(std::string(argv[3]));
  const std::string log = argv[4];
  for (int at = 5; at < argc; ++at) {
    const std::string source = argv[at];
    const std::string destination =
        folder + "Converted-" + tb::ExtractFileBaseName(tb::Utf8ToPath(source)) + ".mp4";
    std::string line = ShellQuoted(encoder);
    for (const char* argument : tb::kEncoderLogArguments) line += " " + ShellQuoted(argument);
    for (const std::string& argument : tb::BuildPresetArgumentList(preset, source, destination)) {
      line += " " + ShellQuoted(argument);
    }
    std::printf("%s < /dev/null > %s 2>&1\n", line.c_str(), ShellQuoted(log).c_str());
  }
  return 0;
}
