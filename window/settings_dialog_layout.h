#pragma once
// The settings dialog's controls: where each lies, what it says, and the keyboard's order.

#include "window/control_layout.h"

namespace tb::window {

// In declared order; the table lists them in creation order.
enum class SettingsDialogControl { CheckBox2, Bevel2, Panel1, Bevel1, btnOK, CheckBox1 };

inline constexpr int kSettingsDialogControlCount = 6;

const WindowLayout<SettingsDialogControl>& SettingsDialogLayout();

}  // namespace tb::window
