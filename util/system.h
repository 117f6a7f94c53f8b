#pragma once
// The seam between the engine and the operating system: time, processes and files. Every method
// goes straight to the platform layer; a test derives from it and replaces what it needs to drive
// (a clock that jumps, a termination that fails, a start that is refused).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/platform.h"

namespace tb {

class System {
 public:
  virtual ~System() = default;

  virtual std::uint32_t TickCount() { return platform::TickCount(); }
  virtual void SleepMilliseconds(std::uint32_t ms) { platform::SleepMilliseconds(ms); }

  virtual bool FileExists(const std::filesystem::path& file) { return platform::FileExists(file); }
  virtual bool DirectoryExists(const std::filesystem::path& folder) {
    return platform::DirectoryExists(folder);
  }
  virtual std::int64_t FileSizeOf(const std::filesystem::path& file) {
    return platform::FileSizeOf(file);
  }
  virtual void DeleteFileForced(const std::filesystem::path& file) {
    platform::DeleteFileForced(file);
  }
  virtual std::string ReadFileBytes(const std::filesystem::path& file, std::uint64_t offset) {
    return platform::ReadFileBytes(file, offset);
  }

  virtual std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch& l) {
    return platform::StartProcess(l);
  }
  virtual bool IsProcessRunning(platform::ChildProcess& child) {
    return platform::IsProcessRunning(child);
  }
  virtual void ReleaseProcess(platform::ChildProcess& child) { platform::ReleaseProcess(child); }
  virtual std::vector<platform::ProcessEntry> ListProcesses() { return platform::ListProcesses(); }
  virtual bool TerminateProcessById(std::uint32_t id) { return platform::TerminateProcessById(id); }
};

}  // namespace tb
