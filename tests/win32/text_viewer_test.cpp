// The read-only viewer of a row's encoder log: every kind of line end shows as a line, Copy puts
// the whole text on the clipboard, and Close ends the showing.

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win32/win32_fixture.h"
#include "win32/text_viewer.h"
#include "win32/wide_text.h"

namespace tb::test {
namespace {

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = win32::Narrow(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

TEST(TextViewerTest, ShowsEveryLineCopiesTheWholeTextAndClosesOnClose) {
  const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
  // The encoder ends its progress lines with a CR alone.
  win32::TextViewer viewer(owner, "C:\\videos\\a.avi", "one\rtwo\r\nthree\nfour");
  EXPECT_EQ(TextOf(viewer.Handle()), "C:\\videos\\a.avi");
  EXPECT_EQ(TextOf(viewer.TextBox()), "one\r\ntwo\r\nthree\r\nfour");
  EXPECT_EQ(SendMessageW(viewer.TextBox(), EM_GETLINECOUNT, 0, 0), 4);

  bool ownerTookInput = true;
  Repeatedly([&] {
    if (!IsWindowVisible(viewer.Handle())) return false;
    ownerTookInput = IsWindowEnabled(owner);
    Click(viewer.CopyButton());
    Click(viewer.CloseButton());
    return true;
  });
  viewer.ShowModal();
  StopRepeating();
  EXPECT_FALSE(ownerTookInput);
  EXPECT_FALSE(IsWindowVisible(viewer.Handle()));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(ClipboardText(), "one\r\ntwo\r\nthree\r\nfour");
  DestroyWindow(owner);
}

}  // namespace
}  // namespace tb::test
