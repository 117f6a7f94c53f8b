#include "window/settings_dialog_layout.h"

namespace tb::window {
namespace {

using enum SettingsDialogControl;
using enum ControlKind;

constexpr int kClientWidth = 524;
// The row of files at once lies below the check boxes, as far below the second as that lies below
// the first; everything under it moved down by as much.
constexpr int kClientHeight = 263;

// The options lie on the dialog's white, OK on a grey band along the bottom.
constexpr ControlLayout<SettingsDialogControl> kControls[] = {
    {.id = Bevel2, .name = "Bevel2", .kind = EtchedLine, .rect = {0, 0, kClientWidth, 2}},
    {.id = Bevel1, .name = "Bevel1", .kind = EtchedLine, .rect = {0, 205, kClientWidth, 2}},
    {.id = CheckBox2,
     .name = "CheckBox2",
     .kind = CheckBox,
     .rect = {24, 39, 479, 17},
     .text = "Shutdown computer when done (requires admin privileges)",
     .tabOrder = 0},
    {.id = Panel1,
     .name = "Panel1",
     .kind = Panel,
     .rect = {0, 207, kClientWidth, 56},
     .background = Colour{248, 248, 248}},
    {.id = btnOK,
     .name = "btnOK",
     .kind = Button,
     .rect = {24, 14, 108, 28},
     .text = "OK",
     .tabOrder = 1,
     .parent = Panel1},
    {.id = CheckBox1,
     .name = "CheckBox1",
     .kind = CheckBox,
     .rect = {24, 62, 479, 17},
     .text = "Play a sound when done",
     .tabOrder = 2},
    // The texts' line lies where the box's own text does.
    {.id = lblConvertUpTo,
     .name = "lblConvertUpTo",
     .kind = Label,
     .rect = {24, 87, 74, 13},
     .text = "Convert up to"},
    {.id = spnFilesAtOnce,
     .name = "spnFilesAtOnce",
     .kind = SpinBox,
     .rect = {100, 83, 48, 21},
     .tooltip = kFilesAtOnceAdvice,
     .tabOrder = 3},
    {.id = lblFilesAtOnce,
     .name = "lblFilesAtOnce",
     .kind = Label,
     .rect = {154, 87, 200, 13},
     .text = "files at once"},
};
static_assert(std::size(kControls) == kSettingsDialogControlCount);

constexpr WindowLayout<SettingsDialogControl> kLayout{
    .caption = "Settings",
    .clientWidth = kClientWidth,
    .clientHeight = kClientHeight,
    .fontFamily = "Tahoma",
    .fontPixelHeight = 11,
    .background = Colour{255, 255, 255},
    .controls = kControls,
};

}  // namespace

const WindowLayout<SettingsDialogControl>& SettingsDialogLayout() {
  return kLayout;
}

}  // namespace tb::window
