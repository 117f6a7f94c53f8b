#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tb::test {

struct ToolResult {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// Runs a program of the test's own to its end, with no shell in between.
ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace tb::test
