#pragma once
// What a front end hands the engine to convert: the sources, where the outputs go and with which
// preset. The preset and the folder can change while the batch runs (BatchControl); each row
// takes them as it starts.

#include <filesystem>
#include <vector>

namespace tb {

struct BatchJob {
  std::vector<std::filesystem::path> sources;
  std::filesystem::path outputFolder;
  int preset = 0;
  // How many rows convert at the same time, each with its own encoder; rows start in list order.
  int filesAtOnce = 1;
  // Whether anyone shows how far the whole batch is; where nobody does, the engine spares the
  // work of estimating it (reading every source's duration).
  bool estimate = true;
};

// Why a batch does not start at all.
enum class BatchRefusal { NoFilesToConvert, DestinationMissing };

}  // namespace tb
