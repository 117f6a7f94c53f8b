#include "win32/settings_dialog.h"

#include <commctrl.h>

#include "win32/desktop.h"
#include "win32/message_loop.h"
#include "window/dialog_position.h"

namespace tb::win32 {
namespace {

constexpr const wchar_t* kDialogClass = L"TesselbrookSettings";
constexpr const wchar_t* kPanelClass = L"TesselbrookPanel";
constexpr int kClientWidth = 524;
constexpr int kClientHeight = 240;
constexpr COLORREF kPanelColour = RGB(248, 248, 248);

enum ControlId : int { kCheckBox2 = 100, kBevel2, kPanel1, kBevel1, kBtnOK, kCheckBox1 };

constexpr DWORD kLine = SS_ETCHEDHORZ;
constexpr DWORD kCheckBox = WS_TABSTOP | BS_AUTOCHECKBOX;

}  // namespace

// A grey band that paints its own background and hands its button's clicks to the dialog.
class SettingsDialog::Panel : public WindowBase {
 public:
  explicit Panel(HWND dialog) {
    static const HBRUSH background = CreateSolidBrush(kPanelColour);
    RegisterWindowClass(kPanelClass, background, false);
    Create(kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, dialog);
    SetWindowLongPtrW(Handle(), GWLP_ID, kPanel1);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) return SendMessageW(GetParent(Handle()), message, wParam, lParam);
    return Default(message, wParam, lParam);
  }
};

SettingsDialog::SettingsDialog(settings::Preferences& store, Desktop& desktop, HWND owner)
    : desktop_(desktop), logic_(store, *this) {
  RegisterWindowClass(kDialogClass, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), false);
  // A fixed frame with the system menu and its close box only.
  Create(kDialogClass, L"Settings", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
         WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, owner, 0, 0, 100, 100);
  const HWND self = Handle();
  Bevel2 = CreateControl(self, WC_STATICW, L"", kLine, kBevel2);
  Bevel1 = CreateControl(self, WC_STATICW, L"", kLine, kBevel1);
  CheckBox2 =
      CreateControl(self, WC_BUTTONW, L"Shutdown computer when done (requires admin privileges)",
                    kCheckBox, kCheckBox2);
  panel_ = std::make_unique<Panel>(self);
  Panel1 = panel_->Handle();
  // Neither the default nor the cancel button: Enter and Escape do not press it.
  btnOK = CreateControl(Panel1, WC_BUTTONW, L"OK", WS_TABSTOP | BS_PUSHBUTTON, kBtnOK);
  CheckBox1 = CreateControl(self, WC_BUTTONW, L"Play a sound when done", kCheckBox, kCheckBox1);
  ShowChecked(window::SettingsCheckBox::CheckBox1,
              logic_.Checked(window::SettingsCheckBox::CheckBox1));
  ShowChecked(window::SettingsCheckBox::CheckBox2,
              logic_.Checked(window::SettingsCheckBox::CheckBox2));
  Layout(Scale::Of(self));
  UseDialogKeys(self);
  logic_.LoadStoredOptions();
}

SettingsDialog::~SettingsDialog() {
  StopDialogKeys(Handle());
}

void SettingsDialog::Layout(const Scale& scale) {
  font_ = Font(L"Tahoma", -11, scale.Dpi());
  const struct {
    HWND control;
    DesignRect rect;
  } placements[] = {
      {Bevel2, {0, 0, kClientWidth, 2}}, {Bevel1, {0, 182, kClientWidth, 2}},
      {CheckBox2, {24, 39, 479, 17}},    {Panel1, {0, 184, kClientWidth, 56}},
      {btnOK, {24, 14, 108, 28}},        {CheckBox1, {24, 62, 479, 17}},
  };
  for (const auto& placement : placements) {
    SetControlFont(placement.control, font_);
    Place(placement.control, placement.rect, scale);
  }
  const SIZE outer = OuterSize(Handle(), kClientWidth, kClientHeight);
  SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsDialog::CentreOver(HWND window) {
  RECT outer;
  GetWindowRect(window, &outer);
  RECT dialog;
  GetWindowRect(Handle(), &dialog);
  const window::ScreenPoint at = window::CentredOver(
      outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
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

void SettingsDialog::CloseDialog() {
  showing_ = false;
}

void SettingsDialog::ShowError(const std::string& caption, const std::string& text) {
  desktop_.ShowError(caption, text, showing_ ? Handle() : GetWindow(Handle(), GW_OWNER));
}

LRESULT SettingsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      const int id = LOWORD(wParam);
      if (id == kBtnOK) {
        logic_.Confirm();
      } else if (id == kCheckBox1 || id == kCheckBox2) {
        // The box has changed its state already; the rules run its click handler.
        const HWND box = reinterpret_cast<HWND>(lParam);
        logic_.CheckBoxChanged(id == kCheckBox1 ? window::SettingsCheckBox::CheckBox1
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
      SetBkColor(dc, RGB(255, 255, 255));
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
