// Child processes on Windows.

#include "platform/windows_internal.h"

#include <vector>

#include "platform/file_names.h"
#include "platform/processes.h"
#include "platform/windows_command_line.h"

namespace tb::platform {
namespace {

using win::kShareAll;
using win::OwnedHandle;

// Lets the child inherit exactly these handles and no other inheritable handle of ours.
class InheritedHandleList {
 public:
  InheritedHandleList(HANDLE first, HANDLE second) : handles_{first, second} {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    buffer_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
    if (!InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      list_ = nullptr;
      return;
    }
    if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_,
                                   sizeof handles_, nullptr, nullptr)) {
      DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~InheritedHandleList() {
    if (list_) DeleteProcThreadAttributeList(list_);
  }
  InheritedHandleList(const InheritedHandleList&) = delete;
  InheritedHandleList& operator=(const InheritedHandleList&) = delete;
  // Null when the system refused the list: then every inheritable handle is inherited.
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  HANDLE handles_[2];
  std::vector<unsigned char> buffer_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

std::optional<ChildProcess> StartProcess(const ProcessLaunch& launch) {
  // Created anew (never an existing file or a link planted at the path), open to the current user
  // only, and shared so that the log can be read and deleted while the encoder writes it.
  win::CurrentUserOnly security(true);
  const OwnedHandle log(CreateFileW(launch.outputFile.c_str(), GENERIC_WRITE, kShareAll,
                                    security.get(), CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!log.valid()) return std::nullopt;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const OwnedHandle input(CreateFileW(L"NUL", GENERIC_READ, kShareAll, &inheritable, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!input.valid()) return std::nullopt;

  InheritedHandleList inherited(log.get(), input.get());
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = inherited.get() ? sizeof startup : sizeof startup.StartupInfo;
  startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = log.get();
  startup.StartupInfo.hStdError = log.get();
  startup.lpAttributeList = inherited.get();

  // A process group of its own, so that a console interrupt meant for us does not reach it. It
  // shares our console when we have one; a window program's child gets none, rather than a
  // console window of its own. All it writes goes to the log either way.
  // Suspended until it is in its job, so that nothing it starts can escape the job.
  DWORD flags = CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED |
                (launch.lowPriority ? IDLE_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
  if (GetConsoleCP() == 0) flags |= DETACHED_PROCESS;
  if (inherited.get()) flags |= EXTENDED_STARTUPINFO_PRESENT;
  std::wstring commandLine =
      win::Widen(BuildWindowsCommandLine(PathToUtf8(launch.program), launch.arguments));
  const std::wstring& folder = launch.workingFolder.native();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(launch.program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo,
                      &process)) {
    return std::nullopt;
  }
  ChildProcess child;
  child.id = process.dwProcessId;
  child.handle = reinterpret_cast<std::intptr_t>(process.hProcess);
  // A job of its own holds the child and whatever it starts, so that a stop reaches them all and
  // nothing else; and as only this process holds the job's handle, the job's processes end when
  // this process ends, however it ends. Where the system refuses one, the stop ends the child
  // alone.
  if (HANDLE job = launch.ownGroup ? CreateJobObjectW(nullptr, nullptr) : nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    if (AssignProcessToJobObject(job, process.hProcess)) {
      child.group = reinterpret_cast<std::intptr_t>(job);
    } else {
      CloseHandle(job);
    }
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  return child;
}

bool IsProcessRunning(ChildProcess& child) {
  if (child.ended || child.handle == kNoWaitHandle || child.handle == 0) return false;
  const HANDLE process = reinterpret_cast<HANDLE>(child.handle);
  // Waiting on the handle, not GetExitCodeProcess: a program may end with the code 259 itself.
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return true;
  child.ended = true;
  DWORD code = 0;
  if (GetExitCodeProcess(process, &code)) {
    child.exitCode = static_cast<int>(code);
    // The codes of an error status (an access violation, an unhandled exception) tell a crash.
    child.endedAbnormally = (code & 0xC0000000u) == 0xC0000000u;
  }
  return false;
}

void StopProcess(ChildProcess& child) {
  if (!IsProcessRunning(child)) return;
  if (child.group != 0 && TerminateJobObject(reinterpret_cast<HANDLE>(child.group), 0)) return;
  if (TerminateProcess(reinterpret_cast<HANDLE>(child.handle), 0)) return;
  const DWORD error = GetLastError();
  // It may have ended by itself in the meantime.
  if (!IsProcessRunning(child)) return;
  throw win::SystemError(error, "Cannot stop process " + std::to_string(child.id));
}

void ReleaseProcess(ChildProcess& child) {
  const bool running = IsProcessRunning(child);
  if (child.handle != kNoWaitHandle && child.handle != 0) {
    CloseHandle(reinterpret_cast<HANDLE>(child.handle));
  }
  // Closing the job would end what still runs in it; kept open, it ends with this process.
  if (child.group != 0 && !running) CloseHandle(reinterpret_cast<HANDLE>(child.group));
  child.handle = kNoWaitHandle;
  child.group = 0;
}

}  // namespace tb::platform
