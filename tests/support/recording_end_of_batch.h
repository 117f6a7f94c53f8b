#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "window/end_of_batch_actions.h"

namespace tb::test {

// Records the end-of-batch actions instead of powering off or playing anything.
class RecordingEndOfBatch : public window::EndOfBatchActions {
 public:
  std::vector<std::string> actions;  // "shutdown", "sound <file>"
  void ShutdownComputer() override { actions.push_back("shutdown"); }
  void PlaySound(const std::filesystem::path& file) override {
    actions.push_back("sound " + file.filename().string());
  }
};

}  // namespace tb::test
