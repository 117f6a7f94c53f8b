// What the tests do to processes, on Windows.

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <string>

#include "platform/console.h"
#include "platform/processes.h"
#include "tests/support/processes.h"

namespace tb::test {
namespace {

// Closes a handle when it goes out of scope.
class ClosedOnExit {
 public:
  explicit ClosedOnExit(HANDLE handle) : handle_(handle) {}
  ~ClosedOnExit() {
    if (valid()) CloseHandle(handle_);
  }
  ClosedOnExit(const ClosedOnExit&) = delete;
  ClosedOnExit& operator=(const ClosedOnExit&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Enough for any path the system hands out (the longest a path can be is 32767 characters).
constexpr DWORD kLongestPath = 32768;

}  // namespace

void SleepMilliseconds(std::uint32_t milliseconds) {
  Sleep(milliseconds);
}

bool InterruptProcess(const platform::ChildProcess& child, platform::Interrupt kind) {
  // A console break reaches the child's own process group, on the console we share with it. A
  // console close cannot be sent to one process, and a child without a console gets nothing.
  if (child.ended || child.id == 0 || kind != platform::Interrupt::Stop) return false;
  return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, child.id) != 0;
}

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> processes;
  const ClosedOnExit snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.valid()) return processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::wstring buffer(kLongestPath, L'\0');
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    ProcessEntry process;
    process.id = entry.th32ProcessID;
    // The limited right suffices for the image path, also for processes of other users.
    const ClosedOnExit open(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    DWORD length = static_cast<DWORD>(buffer.size());
    if (open.valid() && QueryFullProcessImageNameW(open.get(), 0, buffer.data(), &length)) {
      process.programFile = buffer.substr(0, length);
    }
    processes.push_back(std::move(process));
  }
  return processes;
}

}  // namespace tb::test
