#include "win32/control_factory.h"

#include <commctrl.h>

#include "win32/wide_text.h"
#include "win32/window_base.h"

namespace tb::win32 {

using window::ControlKind;

namespace {

struct ControlClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle = 0;
};

ControlClass ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Picture:
      return {WC_STATICW, SS_OWNERDRAW};
    case ControlKind::LinkPicture:
      // SS_NOTIFY: the click, and the pointer for the hint.
      return {WC_STATICW, SS_OWNERDRAW | SS_NOTIFY};
    case ControlKind::Label:
      return {WC_STATICW, SS_LEFT | SS_NOPREFIX};
    case ControlKind::LinkLabel:
      return {WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_NOTIFY};
    case ControlKind::EtchedLine:
    case ControlKind::Panel:
      return {WC_STATICW, SS_ETCHEDHORZ};
    case ControlKind::Button:
      return {WC_BUTTONW, BS_PUSHBUTTON};
    case ControlKind::CheckBox:
      return {WC_BUTTONW, BS_AUTOCHECKBOX};
    case ControlKind::Edit:
      return {WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::ComboBox:
      return {WC_COMBOBOXW, WS_VSCROLL | CBS_DROPDOWNLIST};
    case ControlKind::FileList:
      // Report view, several rows selectable, no editing in place; the image list stays ours.
      return {WC_LISTVIEWW, LVS_REPORT | LVS_SHAREIMAGELISTS, WS_EX_CLIENTEDGE};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSW, 0};
    case ControlKind::SpinBox:
      // The edit of the number; its arrows come from AttachUpDown.
      return {WC_EDITW, ES_NUMBER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
  }
  return {WC_STATICW, 0};
}

}  // namespace

HWND CreateControlOfKind(HWND parent, ControlKind kind, const char* text, bool tabStop,
                         bool enabled, int id, DWORD commonStyle) {
  const ControlClass control = ClassOf(kind);
  const DWORD style =
      commonStyle | control.style | (tabStop ? WS_TABSTOP : 0) | (enabled ? 0 : WS_DISABLED);
  return CreateControl(parent, control.name, Wide(text).c_str(), style, id, control.exStyle);
}

HWND AttachUpDown(HWND edit, int lowest, int highest, int value) {
  const HWND arrows =
      CreateControl(GetParent(edit), UPDOWN_CLASSW, L"",
                    UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0);
  SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(lowest), static_cast<LPARAM>(highest));
  SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // Set once joined: the number is written into the edit only by a change of position.
  SendMessageW(arrows, UDM_SETPOS32, 0, static_cast<LPARAM>(value));
  return arrows;
}

bool LiesOnTop(ControlKind kind) {
  switch (kind) {
    case ControlKind::Picture:
    case ControlKind::LinkPicture:
    case ControlKind::Label:
    case ControlKind::LinkLabel:
    case ControlKind::EtchedLine:
      return true;
    default:
      return false;
  }
}

}  // namespace tb::win32
