/*
 * Builds the main window's controls from a layout table and stands between them and the logic
 * object: messages from the window, the list and the buttons become calls on logic_, and logic_
 * calls back here to add rows, enable buttons, show progress and open dialogs. The list's rows and
 * shownRows_ run in the same order, so rows are added to and removed from both together. Layout
 * rebuilds fonts, places and pictures for a DPI from unscaled design sizes, and needs the controls
 * to exist. Events of the batch's thread and files handed over by another start are posted to the
 * window and taken up later in HandleMessage.
 */
#include "win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "engine/presets.h"
#include "platform/waiting.h"
#include "win32/control_factory.h"
#include "win32/desktop.h"
#include "win32/message_loop.h"
#include "win32/middle_elided_path.h"
#include "win32/open_files_hand_off.h"
#include "win32/resource_ids.h"
#include "win32/settings_dialog.h"
#include "win32/wide_text.h"
#include "window/main_window_layout.h"
#include "window/window_position.h"

namespace tb::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"TesselbrookMainWindow";
// How far the preset list drops down below its closed height.
constexpr int kDroppedListHeight = 160;
// A subclass is known by its procedure and its id together, so RemoveWindowSubclass has to be
// given the same pair that SetWindowSubclass was.
constexpr UINT_PTR kDropSubclass = 1;
constexpr UINT_PTR kBarTextSubclass = 2;
// The id must not be 0, which is what TrackPopupMenu returns when the menu is dismissed without a
// choice.
constexpr UINT kShowEncoderLog = 1;
// Posted to itself: add the files handed over, after the sender has been answered.
constexpr UINT kAddHandedFiles = WM_APP + 1;
// Posted by the batch's thread: events wait to be shown.
constexpr UINT kBatchEvents = WM_APP + 2;
// The room the list keeps beside the File column's text: around its icon and at the text's ends.
constexpr int kFileTextMargins = 14;

using window::MainWindowControl;

// The reported length leaves out the terminating null, so one more character is allocated; the
// string is then cut to the count really copied. A text of "abc" takes a buffer of 4 and comes
// back with size 3.
std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// LVITEMW takes a pointer to writable text, hence the local wide copy, which lives until the list
// has taken the text over during the SendMessageW call.
void SetListText(HWND list, int row, int column, const std::string& text) {
  std::wstring wide = Wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// The steps depend on each other: the hints and icons are used while the controls are built, the
// keyboard order and the layout need the finished controls, and the logic starts last because it
// may call back into any of them. The size of 100 by 100 is only provisional; Layout sets the real
// one.
MainWindow::MainWindow(Services services)
    : desktop_(services.desktop),
      endsProgram_(services.endsProgram),
      logic_(*this, {services.store, services.system, services.endOfBatch, services.paths}) {
  RegisterWindowClass(kWindowClass, GetSysColorBrush(COLOR_BTNFACE), true);
  // A fixed frame with the system menu and Minimize; no Maximize, no Help.
  Create(kWindowClass, Wide(window::MainWindowLayout().caption).c_str(),
         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
         WS_EX_CONTROLPARENT, nullptr, 0, 0, 100, 100);
  hints_ = std::make_unique<Tooltips>(Handle());
  icons_ = std::make_unique<FileTypeIcons>(GetDpiForWindow(Handle()));
  BuildControls();
  SetKeyboardOrder();
  Layout(Scale::Of(Handle()));
  UseDialogKeys(Handle());
  logic_.Start();
}

MainWindow::~MainWindow() {
  StopDialogKeys(Handle());
  // The list's last messages, as the window is destroyed, must not reach its row tips.
  RemoveWindowSubclass(Lv, &MainWindow::ListProcedure, kDropSubclass);
  // The brush is a plain GDI handle owned by this class, so it has to be freed by hand here and
  // wherever it is replaced.
  if (bannerBrush_) DeleteObject(bannerBrush_);
}

// Makes the controls in the order of the layout table and keeps each one in controls_ under its
// enum value, so those values have to stay below the number of entries in the table.
void MainWindow::BuildControls() {
  const HWND self = Handle();
  const auto& layout = window::MainWindowLayout();
  controls_.assign(layout.controls.size(), nullptr);
  for (const window::ControlLayout<MainWindowControl>& control : layout.controls) {
    const HWND made = CreateControlOfKind(self, control.kind, control.text,
                                          control.tabOrder != window::kNoTabStop, control.enabled,
                                          ControlIdOf(control.id), WS_CLIPSIBLINGS);
    // The placement keeps design units, not pixels, so that each change of DPI scales from the
    // original numbers and no rounding adds up.
    DesignRect rect = DesignRectOf(control.rect);
    // A combo box's window height includes its dropped list: a layout height of 21 is placed as
    // 181. The closed height is set separately in Layout.
    if (control.kind == window::ControlKind::ComboBox) rect.height += kDroppedListHeight;
    placements_.push_back({made, rect, control.fitsText, control.font});
    controls_[static_cast<std::size_t>(control.id)] = made;
  }
  // The named handles are filled in once all controls are made, because the rest of this method
  // and the message handlers use them directly.
  Image1 = Control(MainWindowControl::Image1);
  Label1 = Control(MainWindowControl::Label1);
  Image2 = Control(MainWindowControl::Image2);
  Bevel1 = Control(MainWindowControl::Bevel1);
  Bevel2 = Control(MainWindowControl::Bevel2);
  Label2 = Control(MainWindowControl::Label2);
  Bevel3 = Control(MainWindowControl::Bevel3);
  Label3 = Control(MainWindowControl::Label3);
  Bevel4 = Control(MainWindowControl::Bevel4);
  Label4 = Control(MainWindowControl::Label4);
  Image3 = Control(MainWindowControl::Image3);
  btnConvert = Control(MainWindowControl::btnConvert);
  ProgressBar1 = Control(MainWindowControl::ProgressBar1);
  Lv = Control(MainWindowControl::Lv);
  btnAddFiles = Control(MainWindowControl::btnAddFiles);
  btnStop = Control(MainWindowControl::btnStop);
  btnRemove = Control(MainWindowControl::btnRemove);
  btnClearAll = Control(MainWindowControl::btnClearAll);
  edOutputDir = Control(MainWindowControl::edOutputDir);
  Button3 = Control(MainWindowControl::Button3);
  Button4 = Control(MainWindowControl::Button4);
  btnSettings = Control(MainWindowControl::btnSettings);
  ComboBox1 = Control(MainWindowControl::ComboBox1);

  // Subclassed before the first progress is shown, so that the bar's text goes through
  // ProgressBarProcedure from the start.
  SetWindowSubclass(ProgressBar1, &MainWindow::ProgressBarProcedure, kBarTextSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
  ShowProgress(window::ProgressBarFor(0, 0));

  // The rows' info tips are the window's own (ListInfoTips), on every system alike.
  const DWORD extended = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  // The first argument is the mask of the bits to change, so extended styles other than these
  // three stay as they are.
  SendMessageW(Lv, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  rowTips_ = std::make_unique<ListInfoTips>(Lv);
  SendMessageW(Lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons_->List()));
  int columnAt = 0;
  for (const window::ListColumn& title : window::kFileListColumns) {
    std::wstring text = Wide(title.title);
    LVCOLUMNW column{};
    // A column gets only its title here; its width depends on the DPI and is set in Layout.
    column.mask = LVCF_TEXT;
    column.pszText = text.data();
    SendMessageW(Lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(columnAt++),
                 reinterpret_cast<LPARAM>(&column));
  }
  // Installed once rowTips_ exists; the messages sent to the list while it was being set up above
  // do not pass through ListProcedure.
  SetWindowSubclass(Lv, &MainWindow::ListProcedure, kDropSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
  // Files dropped on the list are reported to the list itself and not to its parent, which is why
  // WM_DROPFILES is caught in the list's subclass procedure.
  DragAcceptFiles(Lv, TRUE);

  // The labels are added in the order of the preset numbers, so the box's selected index can be
  // handed out by PresetIndex as the preset. That holds only while the box does not sort its
  // entries.
  for (int preset = 0; preset < kPresetCount; ++preset) {
    SendMessageW(ComboBox1, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Wide(PresetLabel(preset)).c_str()));
  }
  // Selecting by message sends no CBN_SELCHANGE, so the logic is not told of a preset change here.
  SendMessageW(ComboBox1, CB_SETCURSEL, 0, 0);

  for (const window::ControlLayout<MainWindowControl>& control : layout.controls) {
    if (*control.tooltip) hints_->Add(Control(control.id), Wide(control.tooltip));
  }
}

void MainWindow::SetKeyboardOrder() {
  // Tab follows the order of the children from the top: the pictures, lines and labels take no
  // focus and lie on top, later ones above earlier ones; the controls that take the focus follow
  // in the window's keyboard order, which is the order they are made in.
  std::vector<HWND> fromTop;
  const auto& controls = window::MainWindowLayout().controls;
  // Walked backwards so that the later of two overlapping pictures ends above the earlier one.
  // With pictures P1, P2 and buttons B1, B2 in the table, the order from the top is P2, P1, B1,
  // B2.
  for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
    if (LiesOnTop(control->kind)) fromTop.push_back(Control(control->id));
  }
  for (const window::ControlLayout<MainWindowControl>& control : controls) {
    if (!LiesOnTop(control.kind)) fromTop.push_back(Control(control.id));
  }
  for (HWND control : fromTop) {
    // Each control goes to the very bottom in turn and so lands below the one before it, which
    // leaves the first of fromTop as the topmost.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The first activation of the window sets the focus to savedFocus_, so the keyboard starts on
  // this button.
  savedFocus_ = btnConvert;
}

// Runs at construction and again on every change of DPI. It sets sizes but leaves the window's
// position alone, which Show and the WM_DPICHANGED case take care of.
void MainWindow::Layout(const Scale& scale) {
  const auto& layout = window::MainWindowLayout();
  const std::wstring family = Wide(layout.fontFamily);
  const int height = -layout.fontPixelHeight;
  font_ = Font(family.c_str(), height, scale.Dpi());
  boldFont_ = Font(family.c_str(), height, scale.Dpi(), {.bold = true});
  linkFont_ = Font(family.c_str(), height, scale.Dpi(), {.bold = true, .underline = true});
  for (const Placement& placement : placements_) {
    // Underline is looked at first, and linkFont_ is bold as well, so an underlined control is
    // shown bold whether or not its own font asks for it.
    const Font& font = placement.font.underline ? linkFont_
                       : placement.font.bold    ? boldFont_
                                                : font_;
    SetControlFont(placement.control, font);
    DesignRect rect = placement.rect;
    Place(placement.control, rect, scale);
    // Such a control may grow but not shrink: with a scaled width of 60 and a text 72 wide it
    // becomes 72, and with a text 40 wide it stays at 60. The width is measured with the font just
    // chosen, so this has to come after the choice.
    if (placement.fitsText) {
      const int needed = TextWidth(placement.control, font, WindowText(placement.control));
      SetWindowPos(placement.control, nullptr, 0, 0, std::max(scale(rect.width), needed),
                   scale(rect.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The preset list's closed height is its selection field's, plus the border.
  SendMessageW(ComboBox1, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
               scale(layout.Control(MainWindowControl::ComboBox1).rect.height) - 6);
  int column = 0;
  for (const window::ListColumn& title : window::kFileListColumns) {
    SendMessageW(Lv, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column++), scale(title.width));
  }
  ComposePictures(scale);
  // The layout gives the size of the client area; the frame and the caption, whose sizes depend on
  // the system, are added to it.
  const SIZE outer = OuterSize(Handle(), layout.clientWidth, layout.clientHeight);
  SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The pictures and the banner's brush were just replaced, so everything that was painted with
  // the old ones has to be drawn again.
  InvalidateRect(Handle(), nullptr, TRUE);
}

// Draws each picture together with the piece of banner behind it, so that its control can paint
// one finished bitmap and needs nothing from the windows below.
void MainWindow::ComposePictures(const Scale& scale) {
  const auto& layout = window::MainWindowLayout();
  // At one and a half times the design DPI the factor is 1.5.
  const double factor = static_cast<double>(scale.Dpi()) / kDesignDpi;
  // The banner lies on the window's face; the links, the logo and the subtitle lie on the banner.
  const window::LayoutRect& bannerRect = layout.Control(MainWindowControl::Image1).rect;
  Pixels banner =
      Pixels::Filled(scale(bannerRect.width), scale(bannerRect.height), GetSysColor(COLOR_BTNFACE));
  banner.Draw(LoadPicture(TB_BANNER_PICTURE, factor), 0, 0);
  // A control's place in the window is used as the place in the banner, which fits only while the
  // banner starts at the window's upper left corner. ColourStatic relies on the same. The banner
  // picture has to be drawn before the first piece is cut.
  const auto over = [&](int resource, MainWindowControl control) {
    const window::LayoutRect& rect = layout.Control(control).rect;
    Pixels part =
        banner.Cut(scale(rect.left), scale(rect.top), scale(rect.width), scale(rect.height));
    part.Draw(LoadPicture(resource, factor), 0, 0);
    return Bitmap(part);
  };
  socialPicture_ = over(TB_SOCIAL_PICTURE, MainWindowControl::Image2);
  logo_ = over(TB_LOGO_PICTURE, MainWindowControl::Image3);
  banner_ = Bitmap(banner);
  // This runs once for each DPI, so the brush of the previous run is freed before its successor
  // takes the member.
  if (bannerBrush_) DeleteObject(bannerBrush_);
  bannerBrush_ = CreatePatternBrush(banner_.Handle());
}

void MainWindow::Show(int showCommand) {
  // Only the first call places the window; later ones leave it where the user has moved it.
  if (!placed_) {
    // Centred on the work area of the monitor the window is on.
    placed_ = true;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT outer;
    GetWindowRect(Handle(), &outer);
    const RECT& area = monitor.rcWork;
    // Screen coordinates can be negative on a second monitor, so the sizes are taken as
    // differences: a left edge of -1920 and a right edge of 0 give a width of 1920.
    const window::ScreenPoint at = window::CentredOnWorkArea(
        {area.left, area.top, area.right - area.left, area.bottom - area.top},
        outer.right - outer.left, outer.bottom - outer.top);
    SetWindowPos(Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
}

// The dialog is borrowed, not owned, and null is accepted: ShowSettingsDialog then does nothing.
// The window and the logic are told together so that both know the same dialog.
void MainWindow::SetSettingsDialog(SettingsDialog* dialog) {
  settingsDialog_ = dialog;
  logic_.SetSettingsDialog(dialog ? &dialog->Logic() : nullptr);
}

// A case that returns has dealt with the message; one that breaks leaves the system's own handling
// in Default to follow.
LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != Lv) break;
      // These macros keep the sign, which is needed for monitors left of or above the primary one
      // and for the -1, -1 that stands for a request from the keyboard.
      OfferEncoderLog({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SYSCOMMAND:
      // The whole value: Alt+F4, the title bar's close button and the window menu's Close all
      // send exactly SC_CLOSE.
      logic_.SystemCommand(static_cast<std::uint32_t>(wParam));
      // The command still has to reach Default, which turns SC_CLOSE into WM_CLOSE and carries out
      // moving and minimizing.
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      // A logout or a shutdown ends a running batch as the close command does, without the
      // end-of-batch actions.
      logic_.TerminationRequested();
      return TRUE;
    case WM_ENDSESSION:
      // A wParam of zero means that the session goes on after all, so the window stays open,
      // though a batch ended by the query before it is not started again here.
      if (wParam) Close();
      return 0;
    case WM_DESTROY:
      StopDialogKeys(Handle());
      // A window made without endsProgram_ can be closed while the thread's message loop keeps
      // running.
      if (endsProgram_) PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      // The window keeps its focus while another window is active, as a dialog does.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus && IsChild(Handle(), focus)) savedFocus_ = focus;
      } else if (savedFocus_ && IsWindow(savedFocus_)) {
        SetFocus(savedFocus_);
      }
      // Answered without Default, which would put the focus on the window itself and undo the
      // SetFocus above.
      return 0;
    case WM_COPYDATA:
      return TakeHandedFiles(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kBatchEvents:
      logic_.TakeBatchEvents();
      return 0;
    case kAddHandedFiles:
      // The member is emptied as it is read. If two starts hand over files before the first posted
      // message is run, that message adds the files of both and the second one finds an empty
      // list.
      logic_.CommandLineFiles(std::exchange(handedFiles_, {}));
      return 0;
    case WM_CTLCOLORSTATIC:
      return ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const Bitmap* picture = item->hwndItem == Image1   ? &banner_
                              : item->hwndItem == Image2 ? &socialPicture_
                              : item->hwndItem == Image3 ? &logo_
                                                         : nullptr;
      if (!picture) break;
      picture->Paint(item->hDC, item->rcItem);
      return TRUE;
    }
    case WM_SETCURSOR:
      // The control under the pointer passes this message to its parent first; TRUE stops it from
      // setting its own arrow afterwards.
      if (reinterpret_cast<HWND>(wParam) == Label1 || reinterpret_cast<HWND>(wParam) == Image2) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      Layout(Scale(HIWORD(wParam)));
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // Only the suggested position is taken. The size was worked out by Layout from the design
      // sizes, and the suggested one could differ from it by rounding.
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      // This message's number is not a constant but is asked of taskbar_ while the program runs,
      // so it cannot be a case label.
      if (message == taskbar_.ButtonCreatedMessage()) {
        taskbar_.ButtonCreated(Handle());
        return 0;
      }
      break;
  }
  return Default(message, wParam, lParam);
}

// Answers the system's question for a label's colours; the value returned is the brush for its
// background. Controls without a text colour in the layout get the system's default.
LRESULT MainWindow::ColourStatic(HDC dc, HWND control) {
  const window::ControlLayout<MainWindowControl>* coloured = nullptr;
  for (const auto& laidOut : window::MainWindowLayout().controls) {
    if (laidOut.textColour && Control(laidOut.id) == control) coloured = &laidOut;
  }
  if (!coloured) {
    return Default(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(control));
  }
  // The labels on the banner show the banner behind their text.
  SetTextColor(dc, ColourRef(*coloured->textColour));
  SetBkMode(dc, TRANSPARENT);
  // The brush's pattern is shifted so that it lines up with the banner behind the label. For a
  // label at 20, 12 the origin becomes -20, -12, and its upper left pixel shows the banner's pixel
  // at 20, 12.
  POINT at{0, 0};
  MapWindowPoints(control, Handle(), &at, 1);
  SetBrushOrgEx(dc, -at.x, -at.y, nullptr);
  return reinterpret_cast<LRESULT>(bannerBrush_);
}

// Each class of control numbers its notifications for itself, so a code means something only
// together with the id: CBN_SELCHANGE and a static control's STN_DBLCLK are both 1. That is why
// the box and the edit field are checked by id before the clicks.
void MainWindow::OnCommand(int id, int notification) {
  // A running batch takes them from its next row.
  if (id == ControlIdOf(MainWindowControl::ComboBox1) && notification == CBN_SELCHANGE)
    return logic_.PresetChanged();
  if (id == ControlIdOf(MainWindowControl::edOutputDir) && notification == EN_CHANGE)
    return logic_.OutputFolderChanged();
  if (notification != BN_CLICKED && notification != STN_CLICKED) return;
  // Control ids are the enum values counted from kFirstControlId; an id that matches none of the
  // cases is ignored.
  switch (static_cast<MainWindowControl>(id - kFirstControlId)) {
    case MainWindowControl::btnAddFiles:
      return logic_.ChooseFilesToAdd();
    case MainWindowControl::btnRemove:
      return logic_.RemoveSelected();
    case MainWindowControl::btnClearAll:
      return logic_.ClearAll();
    case MainWindowControl::Button3:
      return logic_.PickOutputFolder();
    case MainWindowControl::Button4:
      return logic_.OpenOutputFolder();
    case MainWindowControl::btnSettings:
      return logic_.ShowSettings();
    case MainWindowControl::Label1:
      return logic_.OpenWebsite();
    case MainWindowControl::Image2:
      return logic_.OpenSocialPage();
    case MainWindowControl::btnConvert:
      return Convert();
    case MainWindowControl::btnStop:
      return logic_.Stop();
    default:
      return;
  }
}

LRESULT MainWindow::OnNotify(const NMHDR& header, LPARAM lParam) {
  if (header.hwndFrom != Lv) return 0;
  if (header.code == NM_DBLCLK) {
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
    // A double click on the empty space below the rows arrives with row -1.
    if (row >= 0) logic_.ShowEncoderLog(row);
  } else if (header.code == LVN_GETINFOTIPW) {
    auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lParam);
    if (tip->iItem >= 0 && tip->iItem < static_cast<int>(shownRows_.size()) &&
        tip->cchTextMax > 0) {
      // Copies at most cchTextMax - 1 characters and always ends the text with a null: "abcdef" in
      // a buffer of 4 becomes "abc".
      lstrcpynW(tip->pszText, shownRows_[static_cast<std::size_t>(tip->iItem)].tooltip.c_str(),
                tip->cchTextMax);
    }
  } else if (header.code == LVN_GETDISPINFOW) {
    GiveFileText(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
  } else if (header.code == LVN_KEYDOWN) {
    OnListKey(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
  }
  return 0;
}

void MainWindow::OnListKey(WORD key) {
  // Delete does what Remove does, and only while Remove may be clicked.
  if (key == VK_DELETE && logic_.ButtonEnabled(RunButton::Remove)) {
    logic_.RemoveSelected();
  } else if (key == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
    // AltGr arrives as Ctrl and Alt together, so Alt has to be up for this to count as Ctrl+A. The
    // row number -1 in the message below applies the state to all rows at once.
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    SendMessageW(Lv, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&selected));
  }
}

// Answers the list each time it needs the File column's text, since AppendRows stores no text for
// that column. Questions for other columns, without a buffer or for a row outside shownRows_ are
// left unanswered.
void MainWindow::GiveFileText(NMLVDISPINFOW& info) const {
  LVITEMW& item = info.item;
  if (item.iSubItem != 0 || !(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0 ||
      item.iItem < 0 || item.iItem >= static_cast<int>(shownRows_.size())) {
    return;
  }
  // The label's width: the column's, less the icon and the space the list keeps around its text.
  int iconWidth = 0;
  int iconHeight = 0;
  ImageList_GetIconSize(icons_->List(), &iconWidth, &iconHeight);
  // A column 300 pixels wide with a 16 pixel icon leaves 300 - 16 - 14 = 270 pixels for the path
  // where the scale is 1.
  const int width = static_cast<int>(SendMessageW(Lv, LVM_GETCOLUMNWIDTH, 0, 0)) - iconWidth -
                    Scale::Of(Lv)(kFileTextMargins);
  // The width has to be measured with the font the list draws with, since a fresh device context
  // holds another one. The old font goes back in before the context is released.
  const HDC dc = GetDC(Lv);
  const HGDIOBJ oldFont =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Lv, WM_GETFONT, 0, 0)));
  const std::wstring shown =
      MiddleElidedPath(dc, shownRows_[static_cast<std::size_t>(item.iItem)].path, width);
  SelectObject(dc, oldFont);
  ReleaseDC(Lv, dc);
  lstrcpynW(item.pszText, shown.c_str(), item.cchTextMax);
}

// Finds the row that the request is about, from the keyboard or the pointer, and offers the menu
// only if there is one.
void MainWindow::OfferEncoderLog(POINT screen) {
  int row = -1;
  if (screen.x == -1 && screen.y == -1) {
    // From the keyboard: the focused row, below its own place.
    row =
        static_cast<int>(SendMessageW(Lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    // The list reads from the left field which part of the row is asked for and then overwrites
    // the whole rectangle with the answer.
    RECT place{LVIR_BOUNDS, 0, 0, 0};
    if (row < 0 || !SendMessageW(Lv, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(&place))) {
      return;
    }
    screen = {place.left, place.bottom};
    ClientToScreen(Lv, &screen);
  } else {
    LVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(Lv, &hit.pt);
    // This hit test finds the row from any of its columns and answers -1 where there is none.
    row = static_cast<int>(SendMessageW(Lv, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  }
  if (row < 0) return;
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kShowEncoderLog, L"Show encoder log");
  // With TPM_RETURNCMD the choice is the return value and no WM_COMMAND is sent, so OnCommand does
  // not see this menu's id.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                       screen.x, screen.y, 0, Handle(), nullptr));
  DestroyMenu(menu);
  if (chosen == kShowEncoderLog) logic_.ShowEncoderLog(row);
}

void MainWindow::Convert() {
  logic_.Convert();
}

// The batch has to end before the window goes, because its thread posts its events to this
// window's handle.
void MainWindow::Close() {
  // Returns once a running batch has stopped its encoder and ended.
  logic_.Close();
  DestroyWindow(Handle());
}

// Sees the list's messages before the list does. Drops are used up here, the row tips look at
// every other message and may answer it, and the rest goes on to the list.
LRESULT CALLBACK MainWindow::ListProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR self) {
  auto* window = reinterpret_cast<MainWindow*>(self);
  if (message == WM_DROPFILES) {
    window->FilesDropped(reinterpret_cast<HDROP>(wParam));
    return 0;
  }
  LRESULT answer = 0;
  if (window->rowTips_ && window->rowTips_->Watch(message, wParam, lParam, answer)) return answer;
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT MainWindow::TakeHandedFiles(const COPYDATASTRUCT& data) {
  const auto files = HandedFiles(data);
  // Refused while a batch holds the list (or the window is going): the sender opens its own.
  if (!files || !IsWindowEnabled(btnAddFiles) || !IsWindowVisible(Handle())) return FALSE;
  // Appended and not assigned, since another start may hand over its files before the message
  // posted below has been run.
  handedFiles_.insert(handedFiles_.end(), files->begin(), files->end());
  PostMessageW(Handle(), kAddHandedFiles, 0, 0);
  // A minimized window is restored first, as bringing it to the foreground would not open it.
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
  SetForegroundWindow(Handle());
  return TRUE;
}

LRESULT CALLBACK MainWindow::ProgressBarProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // Here the caller supplies the device context in wParam, and it is the caller's to release;
      // only a WM_PAINT without one goes through BeginPaint.
      if (message == WM_PRINTCLIENT || wParam) {
        reinterpret_cast<MainWindow*>(self)->PaintProgressBar(reinterpret_cast<HDC>(wParam));
      } else {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without it the system would send WM_PAINT
        // again and again.
        const HDC dc = BeginPaint(hwnd, &paint);
        reinterpret_cast<MainWindow*>(self)->PaintProgressBar(dc);
        EndPaint(hwnd, &paint);
      }
      return 0;
    case WM_SETTEXT: {
      // The text is stored first and the repaint asked for afterwards, as the painting reads it
      // back from the control.
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_ERASEBKGND:
      // All of it is painted at once, below.
      return 1;
    default:
      return DefSubclassProc(hwnd, message, wParam, lParam);
  }
}

// Must run inside ProgressBarProcedure, because it calls DefSubclassProc to have the system's bar
// drawn.
void MainWindow::PaintProgressBar(HDC target) {
  RECT client;
  GetClientRect(ProgressBar1, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  // The bar as the system draws it, then the text over it, off screen: no flicker as it fills.
  const HDC dc = CreateCompatibleDC(target);
  // Made to match the target and not the new memory context, which starts out with a monochrome
  // bitmap and would give a canvas without colours.
  const HBITMAP canvas = CreateCompatibleBitmap(target, width, height);
  const HGDIOBJ oldBitmap = SelectObject(dc, canvas);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Passed on past the subclass: sent with SendMessageW it would come back to ProgressBarProcedure
  // and paint without end.
  DefSubclassProc(ProgressBar1, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                  PRF_CLIENT | PRF_ERASEBKGND);
  const std::wstring text = WindowText(ProgressBar1);
  if (!text.empty()) {
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(ProgressBar1, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT place = client;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
  }
  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a context, so the old one goes back in
  // first.
  SelectObject(dc, oldBitmap);
  DeleteObject(canvas);
  DeleteDC(dc);
}

void MainWindow::FilesDropped(HDROP drop) {
  std::vector<std::filesystem::path> paths;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT at = 0; at < count; ++at) {
    // Called without a buffer, it returns the length without the terminating null, hence the extra
    // character, which the resize then takes off again.
    std::wstring path(DragQueryFileW(drop, at, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, at, path.data(), static_cast<UINT>(path.size())));
    paths.emplace_back(std::move(path));
  }
  // Frees the system's drop data, which is possible before the logic runs because the paths have
  // been copied.
  DragFinish(drop);
  logic_.FilesDropped(paths);
}

int MainWindow::AppendFileIcon(const std::filesystem::path& file) {
  return icons_->Append(file);
}

void MainWindow::AppendRows(const std::vector<window::FileRow>& rows) {
  // Drawn once, however many rows.
  SendMessageW(Lv, WM_SETREDRAW, FALSE, 0);
  // New rows go to the end: with 3 rows in the list the next two get the numbers 3 and 4.
  int at = static_cast<int>(SendMessageW(Lv, LVM_GETITEMCOUNT, 0, 0));
  for (const window::FileRow& row : rows) {
    // The File column's text is asked for whenever it is drawn, shortened to the column's width.
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = at;
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.iImage = row.imageIndex;
    // The row's path and tip go in before the list gets the row, so that a question for its text
    // finds them at the same number.
    shownRows_.insert(shownRows_.begin() + at, {row.source.native(), Wide(window::Tooltip(row))});
    at = static_cast<int>(SendMessageW(Lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    SetListText(Lv, at, 1, row.sizeText);
    SetListText(Lv, at, 2, row.status);
    ++at;
  }
  SendMessageW(Lv, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Lv, nullptr, TRUE);
}

// Deletes from the last row to the first, so that the numbers of the rows still to go do not
// shift: first 2 and count 3 deletes 4, 3 and 2. The range has to lie within the list, as
// shownRows_ is cut by the same numbers unchecked.
void MainWindow::RemoveRows(int first, int count) {
  for (int row = first + count - 1; row >= first; --row) {
    SendMessageW(Lv, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  }
  shownRows_.erase(shownRows_.begin() + first, shownRows_.begin() + first + count);
  rowTips_->Forget();
}

// The rows and shownRows_ are both emptied before drawing is turned on again, so the list is not
// painted halfway through.
void MainWindow::ClearRows() {
  SendMessageW(Lv, WM_SETREDRAW, FALSE, 0);
  SendMessageW(Lv, LVM_DELETEALLITEMS, 0, 0);
  shownRows_.clear();
  rowTips_->Forget();
  SendMessageW(Lv, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Lv, nullptr, TRUE);
}

void MainWindow::ShowRowStatus(int row, const std::string& status) {
  SetListText(Lv, row, 2, status);
}

void MainWindow::ShowRowTooltip(int row, const std::string& text) {
  // The new text is stored before the tips are told, because a tip on display gets its text by
  // asking this window for it. A row outside shownRows_ throws here.
  shownRows_.at(static_cast<std::size_t>(row)).tooltip = Wide(text);
  rowTips_->TextChanged(row);
}

void MainWindow::ScrollRowIntoView(int row) {
  // FALSE asks for the whole row to be in view; a row that is only partly visible is scrolled too.
  SendMessageW(Lv, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// The search starts behind the row it is given, so -1 begins at the top and the rows come in
// rising order. With rows 1 and 4 selected it goes from -1 to 1, to 4 and back to -1.
std::vector<int> MainWindow::SelectedRows() const {
  std::vector<int> rows;
  int row = -1;
  while ((row = static_cast<int>(
              SendMessageW(Lv, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) != -1) {
    rows.push_back(row);
  }
  return rows;
}

std::string MainWindow::OutputFolderText() const {
  return Narrow(WindowText(edOutputDir));
}

void MainWindow::SetOutputFolderText(const std::string& folder) {
  // A single-line edit field reports text set this way with EN_CHANGE as well, so the call comes
  // back to the logic through OnCommand as OutputFolderChanged.
  SetWindowTextW(edOutputDir, Wide(folder).c_str());
}

int MainWindow::PresetIndex() const {
  // The answer is -1 if nothing is selected; BuildControls selects the first entry, so there is a
  // choice from the start.
  return static_cast<int>(SendMessageW(ComboBox1, CB_GETCURSEL, 0, 0));
}

void MainWindow::ShowProgress(const window::ProgressBarState& bar) {
  progressBar_ = bar;
  // The range goes first because the bar limits a position to the range it has at that moment.
  SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, bar.maximum);
  SendMessageW(ProgressBar1, PBM_SETPOS, static_cast<WPARAM>(bar.position), 0);
  ShowProgressText();
}

void MainWindow::ShowBatchProgress(const std::string& barText, const std::string& title) {
  // While this text is not empty it takes the place of the single file's percentage; an empty one
  // gives the bar back to that.
  batchText_ = barText;
  SetWindowTextW(Handle(), Wide(title).c_str());
  ShowProgressText();
}

void MainWindow::ShowBatchPercent(std::optional<int> percent) {
  taskbar_.Show(Handle(), percent);
}

void MainWindow::ShowProgressText() {
  // The whole batch's text shows while a batch runs, also between two files.
  std::string text = batchText_;
  if (text.empty() && progressBar_.showsPercentage) {
    // Whole-number division drops the fraction: position 37 of 120 gives 3700 / 120, shown as 30%.
    // The maximum must not be 0 whenever showsPercentage is set.
    text = std::to_string(progressBar_.position * 100 / progressBar_.maximum) + "%";
  }
  // The text is the bar's own, where a screen reader (and a test) finds it; the bar's painting
  // shows it, and the title the batch's percentage.
  if (Narrow(WindowText(ProgressBar1)) != text) SetWindowTextW(ProgressBar1, Wide(text).c_str());
}

HWND MainWindow::ButtonFor(RunButton button) const {
  switch (button) {
    case RunButton::AddFiles:
      return btnAddFiles;
    case RunButton::Convert:
      return btnConvert;
    case RunButton::Remove:
      return btnRemove;
    case RunButton::ClearAll:
      return btnClearAll;
    case RunButton::Stop:
      return btnStop;
  }
  return btnConvert;
}

// The state of the AddFiles button also decides whether TakeHandedFiles accepts the files of
// another start.
void MainWindow::EnableButton(RunButton button, bool enabled) {
  EnableWindow(ButtonFor(button), enabled);
  // Drops are taken only while files may be added: the pointer shows it over the list.
  if (button == RunButton::AddFiles) DragAcceptFiles(Lv, enabled);
}

bool MainWindow::ButtonHasFocus(RunButton button) const {
  // The window's own focus, which it keeps while another window is active.
  const HWND focus = GetFocus();
  // GetFocus gives null while another program is active, and a control of another window while a
  // dialog is open; in both cases the remembered focus counts.
  if (focus && IsChild(Handle(), focus)) return focus == ButtonFor(button);
  return savedFocus_ == ButtonFor(button);
}

// The choice is remembered first; if the window is not active, WM_ACTIVATE sets the focus when it
// next becomes so, and another window's focus is not taken away.
void MainWindow::FocusButton(RunButton button) {
  savedFocus_ = ButtonFor(button);
  if (GetActiveWindow() == Handle()) SetFocus(savedFocus_);
}

std::vector<std::filesystem::path> MainWindow::ChooseVideoFiles(
    const std::filesystem::path& folder) {
  return desktop_.ChooseVideoFiles(folder, Handle());
}

std::optional<std::string> MainWindow::BrowseForFolder(const std::string& title,
                                                       const std::string& folder) {
  return desktop_.BrowseForFolder(title, folder, Handle());
}

void MainWindow::ShowSettingsDialog() {
  if (settingsDialog_) settingsDialog_->ShowModal(Handle());
}

bool MainWindow::OpenInShell(const std::string& target) {
  return desktop_.OpenInShell(target);
}

void MainWindow::ShowEncoderLog(const std::string& title, const std::string& text) {
  desktop_.ShowText(Handle(), title, text);
}

void MainWindow::ShowRefusal(const std::string& caption, const std::string& text) {
  desktop_.ShowRefusal(caption, text, Handle());
}

void MainWindow::ShowError(const std::string& caption, const std::string& text) {
  desktop_.ShowError(caption, text, Handle());
}

// Called for the batch's thread, so it posts and does not wait. SendMessageW would wait for the
// window's thread, which in Close is itself waiting for the batch to end.
void MainWindow::WakeForBatchEvents() {
  // Run by whichever loop runs the window's messages, a dialog's too.
  PostMessageW(Handle(), kBatchEvents, 0, 0);
}

}  // namespace tb::win32
