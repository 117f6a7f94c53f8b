#include "win32/list_info_tips.h"

#include <commctrl.h>

namespace tb::win32 {
namespace {

// The one tool: the row under the pointer, whose rectangle moves from row to row.
constexpr UINT_PTR kRowTool = 1;
// Wide enough for a long path on one line; a tip's line breaks are kept.
constexpr int kLongestTipLine = 800;

TTTOOLINFOW RowTool(HWND list) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = list;
  tool.uId = kRowTool;
  return tool;
}

}  // namespace

ListInfoTips::ListInfoTips(HWND list)
    : list_(list),
      tooltip_(CreateWindowExW(
          WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(list, GA_ROOT),
          nullptr, GetModuleHandleW(nullptr), nullptr)) {
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, kLongestTipLine);
}

ListInfoTips::~ListInfoTips() {
  if (IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

bool ListInfoTips::Watch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_MOUSEMOVE:
      PointTo({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      MSG relayed{list_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
      SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
      return false;
    }
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
      Forget();
      return false;
    case WM_NOTIFYFORMAT:
      // The tooltip asks in which form it should ask for its text.
      if (reinterpret_cast<HWND>(wParam) != tooltip_) return false;
      result = NFR_UNICODE;
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom != tooltip_ || header->code != TTN_GETDISPINFOW) return false;
      text_ = AskText();
      reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = text_.data();
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

void ListInfoTips::PointTo(POINT at) {
  LVHITTESTINFO hit{};
  hit.pt = at;
  const int row =
      static_cast<int>(SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (row == row_) return;
  // A tool of its own for each row in turn, so that the tip goes when the pointer leaves its row
  // and the next row's comes after the usual pause.
  Forget();
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  if (row < 0 || !SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                               reinterpret_cast<LPARAM>(&bounds))) {
    return;
  }
  TTTOOLINFOW tool = RowTool(list_);
  tool.rect = bounds;
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  row_ = row;
}

void ListInfoTips::TextChanged(int row) {
  if (row != row_) return;
  // Asks for the text again, and shows it at once if the tip is up.
  TTTOOLINFOW tool = RowTool(list_);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ListInfoTips::Forget() {
  if (row_ < 0) return;
  TTTOOLINFOW tool = RowTool(list_);
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  row_ = -1;
}

std::wstring ListInfoTips::AskText() const {
  wchar_t text[INFOTIPSIZE] = {};
  NMLVGETINFOTIPW ask{};
  ask.hdr = {list_, static_cast<UINT_PTR>(GetDlgCtrlID(list_)), LVN_GETINFOTIPW};
  ask.pszText = text;
  ask.cchTextMax = INFOTIPSIZE;
  ask.iItem = row_;
  SendMessageW(GetParent(list_), WM_NOTIFY, ask.hdr.idFrom, reinterpret_cast<LPARAM>(&ask));
  return text;
}

}  // namespace tb::win32
