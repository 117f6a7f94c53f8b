#pragma once
// The batch's progress on the window's taskbar button (ITaskbarList3), as Windows users expect:
// a filling button while a batch runs, a plain one otherwise. The shell's object exists only once
// the button does (the "TaskbarButtonCreated" message); without it (an older shell, or Wine) the
// button simply shows nothing.

#include <windows.h>

#include <shobjidl.h>

#include <optional>

namespace tb::win32 {

class TaskbarProgress {
 public:
  TaskbarProgress();
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // The message the shell sends once the window has its button, and again after the shell has
  // restarted.
  UINT ButtonCreatedMessage() const { return buttonCreated_; }
  // The button exists: the shell's object is made (again) and shows the current progress.
  void ButtonCreated(HWND window);
  // The batch's percentage, or none when no batch runs.
  void Show(HWND window, std::optional<int> percent);
  std::optional<int> Shown() const { return percent_; }
  bool Connected() const { return list_ != nullptr; }

 private:
  void Apply(HWND window);

  UINT buttonCreated_;
  ITaskbarList3* list_ = nullptr;
  std::optional<int> percent_;
};

}  // namespace tb::win32
