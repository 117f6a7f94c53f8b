#include "engine/encoder_arguments.h"

#include <algorithm>

namespace tb {

std::vector<std::string> EncoderArguments(int preset, const std::string& source,
                                          const std::string& destination, SourceSound sound,
                                          int threads, const OutputChoices& choices) {
  std::vector<std::string> arguments(kEncoderLogArguments.begin(), kEncoderLogArguments.end());
  const std::vector<std::string> own =
      BuildPresetArgumentList(preset, source, destination, sound, choices);
  arguments.insert(arguments.end(), own.begin(), own.end());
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
  return std::max(1, processors / encodersAtOnce);
}

std::vector<std::string> ProbeArguments(const std::vector<std::string>& sources) {
  std::vector<std::string> arguments{"-nostdin"};
  arguments.insert(arguments.end(), kEncoderLogArguments.begin(), kEncoderLogArguments.end());
  for (const std::string& source : sources) arguments.insert(arguments.end(), {"-i", source});
  return arguments;
}

}  // namespace tb
