/*
 * Builds the command lines for conversions and probes, and the list of names by which the log's
 * reader recognises the paths in them. Paths turn into UTF-8 through the same call in each, so the
 * names match the arguments. Order carries meaning: inputs and names follow the order of the paths
 * given.
 */
#include "engine/encoder_arguments.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/text_encoding.h"

namespace tb {

std::vector<std::string> EncoderArguments(int preset, const std::filesystem::path& source,
                                          const std::filesystem::path& destination,
                                          SourceSound sound, int threads,
                                          std::string_view sourceDuration,
                                          const OutputChoices& choices) {
  std::vector<std::string> arguments(kEncoderLogArguments.begin(), kEncoderLogArguments.end());
  const std::vector<std::string> own = BuildPresetArgumentList(
      preset, PathToUtf8(source), PathToUtf8(destination), sound, sourceDuration, choices);
  arguments.insert(arguments.end(), own.begin(), own.end());
  // Only the value after the first "-threads" is replaced; a list without that option stays as it
  // is.
  const auto option = std::find(arguments.begin(), arguments.end(), "-threads");
  if (threads > 0 && option != arguments.end() && option + 1 != arguments.end()) {
    *(option + 1) = std::to_string(threads);
  }
  return arguments;
}

// Each left to choose would start a thread per processor, and the threads of all the encoders
// would then wait for one another.
int EncoderThreads(int encodersAtOnce, int processors) {
  if (encodersAtOnce <= 1) return 0;
  // Eight processors and three encoders give 2 each; two processors and four encoders would give
  // 0, which means no limit, hence the floor of 1.
  return std::max(1, processors / encodersAtOnce);
}

std::vector<std::string> ProbeArguments(const std::vector<std::filesystem::path>& sources) {
  std::vector<std::string> arguments{"-nostdin"};
  arguments.insert(arguments.end(), kEncoderLogArguments.begin(), kEncoderLogArguments.end());
  for (const std::filesystem::path& source : sources) {
    arguments.insert(arguments.end(), {"-i", PathToUtf8(source)});
  }
  return arguments;
}

std::vector<std::string> EchoedNames(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> names;
  for (const std::filesystem::path& path : paths) {
    names.push_back(PathToUtf8(path));
    // Added even when both spellings are equal, so path n holds places 2n and 2n + 1.
    names.push_back(platform::EncoderTextToUtf8(names.back()));
  }
  return names;
}

}  // namespace tb
