#pragma once
// tesselbrook-cli copied beside a stand-in encoder folder, as an installation has it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_names.h"
#include "tests/support/run_tool.h"
#include "tests/support/stand_in_encoder.h"

namespace tb {

class CliTest : public ::testing::Test {
 protected:
  CliTest()
      : program_(encoder_.EncoderFolder().parent_path().parent_path() /
                 std::filesystem::path(TB_CLI).filename()) {
    std::filesystem::copy_file(TB_CLI, program_);
  }

  test::ToolResult Cli(std::vector<std::string> arguments) {
    return test::RunTool(program_, arguments);
  }
  std::string Outputs() const { return PathToUtf8(encoder_.Outputs()); }
  std::filesystem::path Output(const std::string& baseName) const {
    return encoder_.Outputs() / ("Converted-" + baseName + ".mp4");
  }

  test::StandInEncoder encoder_;
  std::filesystem::path program_;
};

}  // namespace tb
