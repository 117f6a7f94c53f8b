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

// What a program wrote into the file, with its line ends as "\n" alone (a Windows program's text
// output ends its lines with CR LF).
std::string ReadToolOutput(const std::filesystem::path& file);

// The encoder that a real conversion test drives: the build's own FFmpeg, or the one of that name
// in the folder that TESSELBROOK_TEST_FFMPEG_FOLDER names (the tests run once more for each further
// FFmpeg).
std::filesystem::path EncoderUnderTest(const std::filesystem::path& builtIn);

}  // namespace tb::test
