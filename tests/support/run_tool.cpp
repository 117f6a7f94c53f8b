#include "tests/support/run_tool.h"

#include "tests/support/temp_folder.h"
#include "util/platform.h"

namespace tb::test {

ToolResult RunTool(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
  TempFolder folder;
  const std::filesystem::path output = folder / "output.txt";
  auto child = platform::StartProcess({program, arguments, folder.Path(), output});
  if (!child) return {};
  while (platform::IsProcessRunning(*child)) platform::SleepMilliseconds(5);
  platform::ReleaseProcess(*child);
  return {child->exitCode, ReadFile(output)};
}

}  // namespace tb::test
