#pragma once
// Several files opened at once from Explorer ("Open with" on a selection) start the program once
// per file. Each start with files hands them to the program's window that is already open, so
// that they all end up in one list; only when no window takes them does the start open its own.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace tb::win32 {

// Held from a start's look for an open window until its own window can be found: starts that
// come together then find the first one's window instead of each making one.
class OpenWindowLock {
 public:
  OpenWindowLock();
  ~OpenWindowLock();
  OpenWindowLock(const OpenWindowLock&) = delete;
  OpenWindowLock& operator=(const OpenWindowLock&) = delete;
  void Release();

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

// The visible main windows of this very program file (another copy or version keeps its own),
// front first.
std::vector<HWND> OpenMainWindows();
// Hands the files (full paths) to that main window, which takes them as files named on its
// command line. False when it did not take them (a batch holds its list, or it does not answer).
bool HandFilesTo(HWND window, const std::vector<std::filesystem::path>& files);
// To the first open main window that takes them.
bool HandFilesToOpenWindow(const std::vector<std::filesystem::path>& files);

// The files in a hand-off message that a main window received; nothing for any other message.
std::optional<std::vector<std::filesystem::path>> HandedFiles(const COPYDATASTRUCT& data);

}  // namespace tb::win32
