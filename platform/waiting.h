#pragma once
// Waiting for the system to signal something: a descriptor on POSIX systems, a handle on Windows.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tb::platform {

using std::filesystem::path;

// Something the system can wait for: a descriptor on POSIX systems, a handle on Windows.
using WaitHandle = std::intptr_t;
inline constexpr WaitHandle kNoWaitHandle = -1;

// Waits until one of the handles is signalled (a descriptor readable, a handle set) or the time
// has passed; true when one was. Handles that are kNoWaitHandle are left out.
bool WaitForHandles(const std::vector<WaitHandle>& handles, std::uint32_t milliseconds);

// Tells when a file changes, without looking at it over and over: its handle is signalled after
// the file has been written to. Where the system has no such notice (Windows, for a file another
// process writes), the handle is kNoWaitHandle and the waiter looks again after a while.
class FileWatch {
 public:
  explicit FileWatch(const path& file);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  WaitHandle Handle() const { return handle_; }
  // Takes the notices given so far, so that the handle waits for the next change.
  void Clear();

 private:
  WaitHandle handle_ = kNoWaitHandle;
};

}  // namespace tb::platform
