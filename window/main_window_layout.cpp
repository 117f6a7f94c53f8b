/*
 * Holds the main window's look as constants: one table row per control with its place, text,
 * tooltip, font and tab order, wrapped in a layout that adds the caption, the client size and the
 * default font. Nothing is computed or changed at run time; MainWindowLayout hands out the one
 * constant. The rows follow the order of the MainWindowControl enumerators, which is the creation
 * order. The keyboard's order is separate: tabOrder runs from 0 at Convert to 10 at the preset
 * box, without gaps.
 */
#include "window/main_window_layout.h"

#include "window/links.h"
#include "window/main_window.h"

namespace tb::window {
namespace {

using enum MainWindowControl;
using enum ControlKind;

// Only the banner and the line under it take this width. The other rectangles are plain numbers,
// so a new width leaves them where they are: the progress bar ends at 16 + 697 = 713, 17 pixels
// before the edge.
constexpr int kClientWidth = 730;
// The lowest buttons end at 540 + 28 = 568, which leaves 15 pixels below them.
constexpr int kClientHeight = 583;
// For controls that differ from the window's font by weight alone; Label1 spells out its own font
// because it is underlined too.
constexpr ControlFont kBold{.bold = true};
constexpr Colour kLinkColour{70, 109, 213};
// A light grey for the line of text that lies on the banner: it ends at 53 + 13 = 66, above the
// banner's lower edge at 80.
constexpr Colour kSubtitleColour{180, 180, 180};

// The lines below the banner are a few pixels wider than the window, as they were drawn.
constexpr ControlLayout<MainWindowControl> kControls[] = {
    {.id = Image1,
     .name = "Image1",
     .kind = Picture,
     .rect = {0, 0, kClientWidth, 80},
     .picture = WindowPicture::Banner},
    {.id = Label1,
     .name = "Label1",
     .kind = LinkLabel,
     .rect = {568, 27, 124, 13},
     .text = kWebsiteShortAddress,
     .tooltip = "Visit our website",
     .font = {.bold = true, .underline = true},
     .fitsText = true,
     .textColour = kLinkColour},
    {.id = Image2,
     .name = "Image2",
     .kind = LinkPicture,
     .rect = {485, 23, 61, 24},
     .tooltip = "Follow us on Facebook",
     .picture = WindowPicture::SocialLink},
    {.id = Bevel1, .name = "Bevel1", .kind = EtchedLine, .rect = {0, 80, kClientWidth, 2}},
    {.id = Bevel2, .name = "Bevel2", .kind = EtchedLine, .rect = {0, 322, 734, 2}},
    {.id = Label2,
     .name = "Label2",
     .kind = Label,
     .rect = {16, 339, 137, 13},
     .text = "Save video files in this folder:",
     .fitsText = true},
    {.id = Bevel3, .name = "Bevel3", .kind = EtchedLine, .rect = {0, 407, 734, 2}},
    {.id = Label3,
     .name = "Label3",
     .kind = Label,
     .rect = {16, 421, 140, 13},
     .text = "Video conversion parameters:",
     .fitsText = true},
    {.id = Bevel4, .name = "Bevel4", .kind = EtchedLine, .rect = {0, 482, 734, 2}},
    {.id = Label4,
     .name = "Label4",
     .kind = Label,
     .rect = {85, 53, 324, 13},
     .text = "Convert video files to Sony Playstation compatible format",
     .font = kBold,
     .fitsText = true,
     .textColour = kSubtitleColour},
    {.id = Image3,
     .name = "Image3",
     .kind = Picture,
     .rect = {14, 10, 57, 50},
     .picture = WindowPicture::Logo},
    {.id = btnConvert,
     .name = "btnConvert",
     .kind = Button,
     .rect = {16, 540, 136, 28},
     .text = "Convert",
     .font = kBold,
     .tabOrder = 0},
    {.id = ProgressBar1, .name = "ProgressBar1", .kind = ProgressBar, .rect = {16, 499, 697, 28}},
    {.id = Lv, .name = "Lv", .kind = FileList, .rect = {16, 99, 697, 161}, .tabOrder = 1},
    {.id = btnAddFiles,
     .name = "btnAddFiles",
     .kind = Button,
     .rect = {16, 275, 136, 28},
     .text = "Add",
     .tooltip = "Add new files",
     .tabOrder = 2},
    {.id = btnStop,
     .name = "btnStop",
     .kind = Button,
     .rect = {160, 540, 136, 28},
     .text = "Stop",
     .tabOrder = 3,
     .enabled = false},
    {.id = btnRemove,
     .name = "btnRemove",
     .kind = Button,
     .rect = {160, 275, 136, 28},
     .text = "Remove",
     .tooltip = "Remove selected items",
     .tabOrder = 4},
    {.id = btnClearAll,
     .name = "btnClearAll",
     .kind = Button,
     .rect = {304, 275, 136, 28},
     .text = "Clear All",
     .tooltip = "Clear all items",
     .tabOrder = 5},
    {.id = edOutputDir,
     .name = "edOutputDir",
     .kind = Edit,
     .rect = {16, 361, 516, 28},
     .tabOrder = 6},
    {.id = Button3,
     .name = "Button3",
     .kind = Button,
     .rect = {538, 361, 33, 28},
     .text = "...",
     .tabOrder = 7},
    {.id = Button4,
     .name = "Button4",
     .kind = Button,
     .rect = {576, 361, 136, 28},
     .text = "Open",
     .tabOrder = 8},
    {.id = btnSettings,
     .name = "btnSettings",
     .kind = Button,
     .rect = {577, 540, 136, 28},
     .text = "Settings",
     .tabOrder = 9},
    {.id = ComboBox1,
     .name = "ComboBox1",
     .kind = ComboBox,
     .rect = {16, 442, 697, 21},
     .tabOrder = 10},
};
// Compares only the number of rows with a count written by hand in the header. A new control
// therefore needs its enumerator, a higher count and a row here, and the row's place in the order
// has to be kept by hand, since two swapped rows would still compile.
static_assert(std::size(kControls) == kMainWindowControlCount);

// The caption is the same constant MainWindow starts its record of the shown title with, so the
// two agree before any batch has changed the title.
constexpr WindowLayout<MainWindowControl> kLayout{
    .caption = kMainWindowCaption,
    .clientWidth = kClientWidth,
    .clientHeight = kClientHeight,
    .fontFamily = "MS Sans Serif",
    .fontPixelHeight = 11,
    .background = std::nullopt,
    .controls = kControls,
};

}  // namespace

// The reference stays valid for the whole run, and the constant is ready even while other globals
// are being initialised.
const WindowLayout<MainWindowControl>& MainWindowLayout() {
  return kLayout;
}

}  // namespace tb::window
