/*
 * Builds a window with a read-only edit box and two buttons, and runs it modally over its owner.
 * The constructor makes the controls, fills in the text and centres the window, all while it is
 * hidden; ShowModal then shows it and handles messages until showing_ turns false. HandleMessage
 * ends the showing by clearing that flag, so the window is only hidden and its object stays
 * usable.
 */
#include "win32/text_viewer.h"

#include <commctrl.h>

#include <cstring>

#include "win32/dpi.h"
#include "win32/message_loop.h"
#include "win32/wide_text.h"

namespace tb::win32 {
namespace {

constexpr const wchar_t* kViewerClass = L"TesselbrookTextViewer";
constexpr int kClientWidth = 760;
constexpr int kClientHeight = 480;
constexpr int kCopy = 100;

}  // namespace

// Each line end becomes one CR LF, whichever form it had: a CR LF, an empty line's lone LF and a
// lone CR in a row give three line ends.
std::wstring WithWindowsLineEnds(const std::wstring& text) {
  std::wstring lines;
  // Room for one added character in every 32; a text with more short lines just makes the string
  // grow.
  lines.reserve(text.size() + text.size() / 32);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == L'\r' || text[at] == L'\n') {
      // Steps over the LF of a pair, which would otherwise count as a second line end.
      if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') ++at;
      lines += L"\r\n";
    } else {
      lines += text[at];
    }
  }
  return lines;
}

TextViewer::TextViewer(HWND owner, const std::string& title, const std::string& text)
    : owner_(owner) {
  RegisterWindowClass(kViewerClass, GetSysColorBrush(COLOR_BTNFACE), false);
  Create(kViewerClass, Wide(title).c_str(),
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
         owner, 0, 0, 100, 100);
  text_ = CreateControl(Handle(), WC_EDITW, L"",
                        WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                            ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                        101, WS_EX_CLIENTEDGE);
  copy_ = CreateControl(Handle(), WC_BUTTONW, L"Copy", WS_TABSTOP | BS_PUSHBUTTON, kCopy);
  // Carries IDCANCEL, the id that the dialog keys send for Escape, so both arrive at the same
  // branch of HandleMessage.
  close_ = CreateControl(Handle(), WC_BUTTONW, L"Close", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL);
  const Scale scale = Scale::Of(Handle());
  font_ = Font(L"MS Sans Serif", -11, scale.Dpi());
  fixedFont_ = Font(L"Courier New", -13, scale.Dpi());
  SetControlFont(text_, fixedFont_);
  SetControlFont(copy_, font_);
  SetControlFont(close_, font_);
  // No limit but memory: a log may be long.
  SendMessageW(text_, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextW(text_, WithWindowsLineEnds(Wide(text)).c_str());
  const SIZE outer = OuterSize(Handle(), kClientWidth, kClientHeight);
  RECT over;
  GetWindowRect(owner, &over);
  SetWindowPos(Handle(), nullptr, over.left + (over.right - over.left - outer.cx) / 2,
               over.top + (over.bottom - over.top - outer.cy) / 2, outer.cx, outer.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

void TextViewer::Layout() {
  const Scale scale = Scale::Of(Handle());
  RECT client;
  GetClientRect(Handle(), &client);
  const int gap = scale(8);
  const int buttonWidth = scale(88);
  const int buttonHeight = scale(26);
  // Worked out from the bottom up. With an unscaled client area of 760 by 480, the buttons start
  // at 446 and the text box is 430 high from 8, which leaves a gap of 8 above the buttons.
  const int buttonsTop = client.bottom - gap - buttonHeight;
  SetWindowPos(text_, nullptr, gap, gap, client.right - 2 * gap, buttonsTop - 2 * gap,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(close_, nullptr, client.right - gap - buttonWidth, buttonsTop, buttonWidth,
               buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  // One button and one gap to the left of Close: at a width of 760, Close starts at 664 and Copy
  // at 568.
  SetWindowPos(copy_, nullptr, client.right - 2 * (gap + buttonWidth), buttonsTop, buttonWidth,
               buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TextViewer::ShowModal() {
  showing_ = true;
  UseDialogKeys(Handle());
  EnableWindow(owner_, FALSE);
  ShowWindow(Handle(), SW_SHOW);
  // The end of a log tells why it stopped: shown first.
  SetFocus(text_);
  // An empty selection behind the last character puts the caret there, and EM_SCROLLCARET then
  // brings it into view.
  const LRESULT length = SendMessageW(text_, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(text_, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageW(text_, EM_SCROLLCARET, 0, 0);
  RunMessagesUntil([this] { return !showing_; });
  // The owner is enabled before this window hides; a disabled owner could not become active, and
  // the system would activate some other window.
  EnableWindow(owner_, TRUE);
  StopDialogKeys(Handle());
  ShowWindow(Handle(), SW_HIDE);
}

void TextViewer::CopyText() {
  // One more than the length, for the terminating null. It stays part of the string's size, so the
  // bytes copied below include the terminator that CF_UNICODETEXT requires.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(text_)) + 1, L'\0');
  GetWindowTextW(text_, text.data(), static_cast<int>(text.size()));
  // Fails while another program has the clipboard open; its contents then stay as they were.
  if (!OpenClipboard(Handle())) return;
  EmptyClipboard();
  const SIZE_T bytes = text.size() * sizeof(wchar_t);
  // The clipboard takes only movable memory, hence the lock around the copy.
  if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // The clipboard owns the memory once it has taken it.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

LRESULT TextViewer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCopy && HIWORD(wParam) == BN_CLICKED) CopyText();
      if (LOWORD(wParam) == IDCANCEL) showing_ = false;
      return 0;
    case WM_CLOSE:
      showing_ = false;
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_CTLCOLORSTATIC:
      // A read-only box still reads as a text on the window's colour.
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace tb::win32
