/*
 * Runs a program in a temporary folder with its output sent to a file there, polls until it has
 * ended, and reads the file before the folder is removed. A program that cannot be started yields
 * the default result, exit code -1 and no output.
 */
#include "tests/support/run_tool.h"

#include <cstdlib>

#include "platform/processes.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"

namespace tb::test {

ToolResult RunTool(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
  TempFolder folder;
  const std::filesystem::path output = folder / "output.txt";
  auto child = platform::StartProcess({program, arguments, folder.Path(), output});
  if (!child) return {};
  while (platform::IsProcessRunning(*child)) test::SleepMilliseconds(5);
  platform::ReleaseProcess(*child);
  return {child->exitCode, ReadToolOutput(output)};
}

std::string ReadToolOutput(const std::filesystem::path& file) {
  std::string text = ReadFile(file);
  // After the erase, at points to the "\n", so the search goes on from there and one "\r" is
  // dropped per line end.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

std::filesystem::path EncoderUnderTest(const std::filesystem::path& builtIn) {
  const char* folder = std::getenv("TESSELBROOK_TEST_FFMPEG_FOLDER");
  if (folder == nullptr || *folder == '\0') return builtIn;
  return std::filesystem::path(folder) / builtIn.filename();
}

}  // namespace tb::test
