/*
 * Walks the system's process list and terminates each entry whose program path matches the wanted
 * one after both are upper-cased the same way.
 */
#include "util/kill_processes_by_path.h"

#include "util/file_names.h"
#include "util/text_routines.h"

namespace tb {

void KillProcessesByPath(System& system, const std::filesystem::path& programFile) {
  const std::string wanted = AsciiUpperCase(PathToUtf8(programFile));
  for (const platform::ProcessEntry& process : system.ListProcesses()) {
    // The path is empty when it could not be read, so there is nothing to compare.
    if (process.programFile.empty()) continue;
    if (AsciiUpperCase(PathToUtf8(process.programFile)) == wanted) {
      system.TerminateProcessById(process.id);
    }
  }
}

}  // namespace tb
