/*
 * Keeps the last percentage asked for and draws it on the taskbar button through the shell's
 * ITaskbarList3. Show may come before ButtonCreated: the value waits in percent_, and
 * ButtonCreated draws it once the object is there.
 */
#include "win32/taskbar_progress.h"

#include <algorithm>

namespace tb::win32 {

TaskbarProgress::TaskbarProgress()
    : buttonCreated_(RegisterWindowMessageW(L"TaskbarButtonCreated")) {}

TaskbarProgress::~TaskbarProgress() {
  if (list_) list_->Release();
}

void TaskbarProgress::ButtonCreated(HWND window) {
  if (list_) {
    list_->Release();
    list_ = nullptr;
  }
  ITaskbarList3* list = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&list))) ||
      !list) {
    return;
  }
  // HrInit must succeed before the object's other methods are used.
  if (FAILED(list->HrInit())) {
    list->Release();
    return;
  }
  list_ = list;
  Apply(window);
}

void TaskbarProgress::Show(HWND window, std::optional<int> percent) {
  // Clamped before the comparison, so 120 after 100 is no change and the shell is not called.
  if (percent) percent = std::clamp(*percent, 0, 100);
  if (percent == percent_) return;
  percent_ = percent;
  Apply(window);
}

void TaskbarProgress::Apply(HWND window) {
  if (!list_) return;
  // A shell that lacks a part of it fails that call alone: nothing depends on the answer.
  if (percent_) {
    list_->SetProgressState(window, TBPF_NORMAL);
    list_->SetProgressValue(window, static_cast<ULONGLONG>(*percent_), 100);
  } else {
    list_->SetProgressState(window, TBPF_NOPROGRESS);
  }
}

}  // namespace tb::win32
