#pragma once
// The main window's controls: where each lies, what it says and shows, and the keyboard's order.

#include <array>

#include "window/control_layout.h"

namespace tb::window {

// In creation order.
enum class MainWindowControl {
  Image1,
  Label1,
  Image2,
  Bevel1,
  Bevel2,
  Label2,
  Bevel3,
  Label3,
  Bevel4,
  Label4,
  Image3,
  btnConvert,
  ProgressBar1,
  Lv,
  btnAddFiles,
  btnStop,
  btnRemove,
  btnClearAll,
  edOutputDir,
  Button3,
  Button4,
  btnSettings,
  ComboBox1,
};

inline constexpr int kMainWindowControlCount = 23;

// The file list's columns, left to right.
inline constexpr std::array<ListColumn, 3> kFileListColumns{{
    {"File", 420},
    {"Size", 110},
    {"Status", 163},
}};

const WindowLayout<MainWindowControl>& MainWindowLayout();

}  // namespace tb::window
