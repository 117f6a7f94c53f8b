#pragma once
// tesselbrook-cli copied beside a stand-in encoder folder, as an installation has it.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "tests/support/run_tool.h"
#include "tests/support/stand_in_encoder.h"

namespace tb {

struct CliResult {
  int exitCode = -1;
  // Standard output and error together, without the summary that ends a batch.
  std::string output;
  std::string summary;
};

// Takes the batch's summary ("2 converted · 1 failed · 0.3 s") off the output's end; empty when
// the output does not end with one.
inline std::string TakeSummary(std::string& output) {
  static const std::regex summary(
      "((\\d+ (converted|failed|stopped|not converted)) \u00b7 )+"
      "(\\d+\\.\\d s|\\d+ s|\\d+ min \\d+ s|\\d+ h \\d+ min)\n$");
  std::smatch found;
  if (!std::regex_search(output, found, summary)) return {};
  const std::size_t at = static_cast<std::size_t>(found.position(0));
  if (at > 0 && output[at - 1] != '\n') return {};
  std::string taken = output.substr(at, output.size() - at - 1);
  output.erase(at);
  return taken;
}

class CliTest : public ::testing::Test {
 protected:
  CliTest()
      : program_(encoder_.EncoderFolder().parent_path().parent_path() /
                 std::filesystem::path(TB_CLI).filename()) {
    std::filesystem::copy_file(TB_CLI, program_);
  }

  CliResult Cli(std::vector<std::string> arguments) {
    const test::ToolResult ran = test::RunTool(program_, arguments);
    CliResult result{ran.exitCode, ran.output, {}};
    result.summary = TakeSummary(result.output);
    return result;
  }
  // A converted file's line, with where its output went.
  std::string ConvertedLine(const std::string& source, const std::filesystem::path& output) const {
    return source + "\tConverted\t" + PathToUtf8(output) + "\n";
  }
  std::string Outputs() const { return PathToUtf8(encoder_.Outputs()); }
  std::filesystem::path Output(const std::string& baseName) const {
    return encoder_.Outputs() / ("Converted-" + baseName + ".mp4");
  }

  test::StandInEncoder encoder_;
  std::filesystem::path program_;
};

}  // namespace tb
