#pragma once
// The seam between the engine and the operating system: time, processes and files. Every method
// goes straight to the platform layer; a test derives from it and replaces what it needs to drive
// (a clock that jumps, a stop that is refused, a start that fails).
//
// A batch that converts several files at once calls it from several threads at the same time,
// each on its own processes and files (a process is watched and stopped by the thread that
// started it). The methods here keep no state and the platform calls behind them are safe for
// that: a child is started with only its own log and input handed down (descriptors are
// close-on-exec, and Windows gets an explicit list of handles to inherit). A test's replacement
// that keeps state of its own must guard it, or be used with one file at a time only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "platform/waiting.h"

namespace tb {

class System {
 public:
  virtual ~System() = default;

  virtual std::uint32_t TickCount() { return platform::TickCount(); }
  // Waits without a window: until a handle is signalled or the time has passed.
  virtual bool WaitForHandles(const std::vector<platform::WaitHandle>& handles,
                              std::uint32_t milliseconds) {
    return platform::WaitForHandles(handles, milliseconds);
  }

  virtual bool FileExists(const std::filesystem::path& file) { return platform::FileExists(file); }
  virtual bool DirectoryExists(const std::filesystem::path& folder) {
    return platform::DirectoryExists(folder);
  }
  virtual bool IsRegularFile(const std::filesystem::path& file) {
    return platform::IsRegularFile(file);
  }
  virtual std::vector<std::filesystem::path> SearchPathFolders() {
    return platform::SearchPathFolders();
  }
  virtual std::optional<platform::FileIdentity> IdentityOf(const std::filesystem::path& entry) {
    return platform::IdentityOf(entry);
  }
  virtual std::int64_t FileSizeOf(const std::filesystem::path& file) {
    return platform::FileSizeOf(file);
  }
  virtual void DeleteFileForced(const std::filesystem::path& file) {
    platform::DeleteFileForced(file);
  }
  virtual bool RenameReplacing(const std::filesystem::path& file,
                               const std::filesystem::path& newName) {
    return platform::RenameReplacing(file, newName);
  }
  virtual std::string ReadFileBytes(const std::filesystem::path& file, std::uint64_t offset,
                                    std::uint64_t maxBytes) {
    return platform::ReadFileBytes(file, offset, maxBytes);
  }
  virtual std::unique_ptr<platform::FileWatch> WatchFile(const std::filesystem::path& file) {
    return std::make_unique<platform::FileWatch>(file);
  }

  virtual std::unique_ptr<platform::HeldFile> CreateHeldFile(const std::filesystem::path& file) {
    return platform::CreateHeldFile(file);
  }
  virtual bool RemoveIfAbandoned(const std::filesystem::path& file) {
    return platform::RemoveIfAbandoned(file);
  }
  virtual std::string ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes) {
    return platform::ReadFileStart(file, maxBytes);
  }
  virtual std::optional<std::uint64_t> LargestFileIn(const std::filesystem::path& folder) {
    return platform::LargestFileIn(folder);
  }

  virtual std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch& l) {
    return platform::StartProcess(l);
  }
  virtual bool IsProcessRunning(platform::ChildProcess& child) {
    return platform::IsProcessRunning(child);
  }
  virtual void StopProcess(platform::ChildProcess& child) { platform::StopProcess(child); }
  virtual void ReleaseProcess(platform::ChildProcess& child) { platform::ReleaseProcess(child); }

  // A thread for a row that converts beside others. A system out of threads throws
  // std::system_error, as std::thread does.
  virtual std::thread StartThread(std::function<void()> work) {
    return std::thread(std::move(work));
  }
};

}  // namespace tb
