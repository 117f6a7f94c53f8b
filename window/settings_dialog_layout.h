#pragma once
// The settings dialog's controls: where each lies, what it says, and the keyboard's order.

#include "window/control_layout.h"

namespace tb::window {

// In declared order; the table lists them in creation order.
enum class SettingsDialogControl {
  CheckBox2,
  Bevel2,
  Panel1,
  Bevel1,
  btnOK,
  CheckBox1,
  // One row: "Convert up to", the box of the number, "files at once".
  lblConvertUpTo,
  spnFilesAtOnce,
  lblFilesAtOnce,
};

inline constexpr int kSettingsDialogControlCount = 9;

// The hint of the box of files converted at once: which number pays on which machine.
inline constexpr const char* kFilesAtOnceAdvice =
    "Suggested: one file per processor. A batch then ends sooner with every preset (on two "
    "processors, about a tenth); one at a time is the default";

const WindowLayout<SettingsDialogControl>& SettingsDialogLayout();

}  // namespace tb::window
