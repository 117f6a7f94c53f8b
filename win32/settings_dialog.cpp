#include "win32/settings_dialog.h"

#include <commctrl.h>

#include "win32/control_factory.h"
#include "win32/desktop.h"
#include "win32/message_loop.h"
#include "win32/wide_text.h"
#include "window/settings_dialog_layout.h"
#include "window/window_position.h"

namespace tb::win32 {
namespace {

constexpr const wchar_t* kDialogClass = L"TesselbrookSettings";
constexpr const wchar_t* kPanelClass = L"TesselbrookPanel";

using window::SettingsDialogControl;

}  // namespace

// A grey band that paints its own background and hands its button's clicks to the dialog.
class SettingsDialog::Panel : public WindowBase {
 public:
  explicit Panel(HWND dialog) {
    static const HBRUSH background = CreateSolidBrush(ColourRef(
        *window::SettingsDialogLayout().Control(SettingsDialogControl::Panel1).background));
    RegisterWindowClass(kPanelClass, background, false);
    Create(kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, dialog);
    SetWindowLongPtrW(Handle(), GWLP_ID, ControlIdOf(SettingsDialogControl::Panel1));
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) return SendMessageW(GetParent(Handle()), message, wParam, lParam);
    return Default(message, wParam, lParam);
  }
};

SettingsDialog::SettingsDialog(settings::Preferences& store, Desktop& desktop, HWND owner,
                               int processors)
    : desktop_(desktop), logic_(store, *this, processors) {
  RegisterWindowClass(kDialogClass, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), false);
  const auto& layout = window::SettingsDialogLayout();
  // A fixed frame with the system menu and its close box only.
  Create(kDialogClass, Wide(layout.caption).c_str(),
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
         WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, owner, 0, 0, 100, 100);
  controls_.assign(layout.controls.size(), nullptr);
  for (const window::ControlLayout<SettingsDialogControl>& control : layout.controls) {
    HWND made = nullptr;
    if (control.kind == window::ControlKind::Panel) {
      panel_ = std::make_unique<Panel>(Handle());
      made = panel_->Handle();
    } else {
      const HWND parent = control.parent ? Control(*control.parent) : Handle();
      made = CreateControlOfKind(parent, control.kind, control.text,
                                 control.tabOrder != window::kNoTabStop, control.enabled,
                                 ControlIdOf(control.id), 0);
    }
    controls_[static_cast<std::size_t>(control.id)] = made;
  }
  CheckBox2 = Control(SettingsDialogControl::CheckBox2);
  Bevel2 = Control(SettingsDialogControl::Bevel2);
  Panel1 = Control(SettingsDialogControl::Panel1);
  Bevel1 = Control(SettingsDialogControl::Bevel1);
  // Neither the default nor the cancel button: Enter and Escape do not press it.
  btnOK = Control(SettingsDialogControl::btnOK);
  CheckBox1 = Control(SettingsDialogControl::CheckBox1);
  lblConvertUpTo = Control(SettingsDialogControl::lblConvertUpTo);
  spnFilesAtOnce = Control(SettingsDialogControl::spnFilesAtOnce);
  lblFilesAtOnce = Control(SettingsDialogControl::lblFilesAtOnce);
  udFilesAtOnce = AttachUpDown(spnFilesAtOnce, 1, logic_.MostFilesAtOnce(), logic_.FilesAtOnce());
  hints_ = std::make_unique<Tooltips>(Handle());
  for (const window::ControlLayout<SettingsDialogControl>& control : layout.controls) {
    if (*control.tooltip) hints_->Add(Control(control.id), Wide(control.tooltip));
  }
  // The arrows are part of the box.
  hints_->Add(udFilesAtOnce, Wide(layout.Control(SettingsDialogControl::spnFilesAtOnce).tooltip));
  ShowChecked(window::SettingsCheckBox::CheckBox1,
              logic_.Checked(window::SettingsCheckBox::CheckBox1));
  ShowChecked(window::SettingsCheckBox::CheckBox2,
              logic_.Checked(window::SettingsCheckBox::CheckBox2));
  Layout(Scale::Of(Handle()));
  UseDialogKeys(Handle());
  logic_.LoadStoredOptions();
}

SettingsDialog::~SettingsDialog() {
  StopDialogKeys(Handle());
}

void SettingsDialog::Layout(const Scale& scale) {
  const auto& layout = window::SettingsDialogLayout();
  font_ = Font(Wide(layout.fontFamily).c_str(), -layout.fontPixelHeight, scale.Dpi());
  for (const window::ControlLayout<SettingsDialogControl>& control : layout.controls) {
    SetControlFont(Control(control.id), font_);
    Place(Control(control.id), DesignRectOf(control.rect), scale);
  }
  // The arrows take their room from the newly placed edit again.
  SendMessageW(udFilesAtOnce, UDM_SETBUDDY, reinterpret_cast<WPARAM>(spnFilesAtOnce), 0);
  const SIZE outer = OuterSize(Handle(), layout.clientWidth, layout.clientHeight);
  SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsDialog::CentreOver(HWND window) {
  RECT outer;
  GetWindowRect(window, &outer);
  RECT dialog;
  GetWindowRect(Handle(), &dialog);
  const window::ScreenPoint at = window::CentredOver(
      {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top},
      dialog.right - dialog.left, dialog.bottom - dialog.top,
      {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)});
  SetWindowPos(Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsDialog::ShowModal(HWND window) {
  if (showing_) return;
  // Set before every showing: the window may have moved since the last one.
  CentreOver(window);
  showing_ = true;
  EnableWindow(window, FALSE);
  ShowWindow(Handle(), SW_SHOW);
  SetFocus(CheckBox2);
  RunMessagesUntil([this] { return !showing_; });
  showing_ = false;
  // The window takes input again before the dialog goes, so that it becomes the active one.
  EnableWindow(window, TRUE);
  ShowWindow(Handle(), SW_HIDE);
}

void SettingsDialog::ShowChecked(window::SettingsCheckBox box, bool checked) {
  SendMessageW(box == window::SettingsCheckBox::CheckBox1 ? CheckBox1 : CheckBox2, BM_SETCHECK,
               checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SettingsDialog::ShowFilesAtOnce(int files) {
  // The arrows write the number into the edit, which reports it back.
  SendMessageW(udFilesAtOnce, UDM_SETPOS32, 0, static_cast<LPARAM>(files));
}

void SettingsDialog::FilesAtOnceEdited(WORD notification) {
  // Joining the arrows to the edit writes its first number: nothing to report yet.
  if (!udFilesAtOnce) return;
  if (notification == EN_CHANGE) {
    // A text that is no number of the range yet (empty, while typing) changes nothing.
    BOOL invalid = FALSE;
    const auto files = static_cast<int>(
        SendMessageW(udFilesAtOnce, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&invalid)));
    if (!invalid) logic_.FilesAtOnceChanged(files);
  } else if (notification == EN_KILLFOCUS) {
    // Leaving the box shows the number in force again over whatever was left typed.
    ShowFilesAtOnce(logic_.FilesAtOnce());
  }
}

void SettingsDialog::CloseDialog() {
  showing_ = false;
}

void SettingsDialog::ShowError(const std::string& caption, const std::string& text) {
  desktop_.ShowError(caption, text, showing_ ? Handle() : GetWindow(Handle(), GW_OWNER));
}

LRESULT SettingsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto id = static_cast<SettingsDialogControl>(LOWORD(wParam) - kFirstControlId);
      if (lParam != 0 && reinterpret_cast<HWND>(lParam) == spnFilesAtOnce) {
        FilesAtOnceEdited(HIWORD(wParam));
        return 0;
      }
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      if (id == SettingsDialogControl::btnOK) {
        logic_.Confirm();
      } else if (id == SettingsDialogControl::CheckBox1 || id == SettingsDialogControl::CheckBox2) {
        // The box has changed its state already; the rules run its click handler.
        const HWND box = reinterpret_cast<HWND>(lParam);
        logic_.CheckBoxChanged(id == SettingsDialogControl::CheckBox1
                                   ? window::SettingsCheckBox::CheckBox1
                                   : window::SettingsCheckBox::CheckBox2,
                               SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
      }
      // IDOK and IDCANCEL from Enter and Escape: the dialog has neither button.
      return 0;
    }
    case WM_CLOSE:
      // The close box ends the showing as OK does; the dialog is kept.
      CloseDialog();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // The check boxes lie on the dialog's white.
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, ColourRef(*window::SettingsDialogLayout().background));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_DPICHANGED:
      Layout(Scale(HIWORD(wParam)));
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace tb::win32
