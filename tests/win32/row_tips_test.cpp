// The Windows list's row tips as a user meets them: the real pointer rests on a row. The pointer
// is the display's one, shared with every window on it, so this program runs alone (see
// CMakeLists.txt).

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "tests/win32/win32_fixture.h"
#include "win32/message_loop.h"
#include "win32/wide_text.h"

namespace tb::test {
namespace {

class RowTipsTest : public Win32Fixture {
 protected:
  void SetUp() override { MakeWindows(); }
  // The pointer moves onto the middle of the row's File column, and rests there.
  void PointAtRow(int row) {
    RECT bounds{LVIR_LABEL, 0, 0, 0};
    SendMessageW(Form().Lv, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&bounds));
    POINT at{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    POINT screen = at;
    ClientToScreen(Form().Lv, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(Form().Lv, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  }
  // Where the pointer is and whose window is under it, for a failure's message.
  std::string UnderThePointer() {
    POINT at{};
    GetCursorPos(&at);
    const HWND under = WindowFromPoint(at);
    wchar_t name[64] = {};
    GetClassNameW(under, name, 64);
    DWORD process = 0;
    GetWindowThreadProcessId(under, &process);
    POINT list{};
    ClientToScreen(Form().Lv, &list);
    return "pointer at " + std::to_string(at.x) + "," + std::to_string(at.y) + " (list at " +
           std::to_string(list.x) + "," + std::to_string(list.y) + "), over a window of class " +
           win32::Narrow(name) + (under == Form().Lv ? " (the list)" : "") +
           (process == GetCurrentProcessId() ? " of this program" : " of another program");
  }
  // Waits up to a minute for the tip over the row (Wine on a busy machine may be slow to show it).
  // A window shown meanwhile under the pointer can make the tooltip give up at its pause, as it
  // does for a user until the pointer moves again; so the pointer moves onto the row again every
  // second.
  bool TipShownOverRow(int row) {
    const HWND tip = Form().RowTips().Handle();
    const DWORD start = GetTickCount();
    DWORD pointed = start;
    PointAtRow(row);
    while (!IsWindowVisible(tip) && GetTickCount() - start < 60000) {
      if (GetTickCount() - pointed >= 1000) {
        PointAtRow(row);
        pointed = GetTickCount();
      }
      win32::WaitForEvents({}, 20);
      win32::ProcessMessages();
    }
    return IsWindowVisible(tip);
  }
};

TEST_F(RowTipsTest, ThePointerRestingOnARowShowsThatRowsTooltip) {
  const std::string first = encoder.Source("first.avi");
  const std::string second = encoder.Source("second.avi");
  Add({first, second});
  SetWindowPos(Form().Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const HWND tip = Form().RowTips().Handle();
  for (int row : {1, 0}) {
    ASSERT_TRUE(TipShownOverRow(row)) << "row " << row << "; " << UnderThePointer();
    EXPECT_EQ(TextOf(tip), row == 1 ? second : first);
    EXPECT_EQ(Form().RowTips().Row(), row);
  }
  // Rows that go take their tip with them.
  Click(Form().btnClearAll);
  win32::ProcessMessages();
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(Form().RowTips().Row(), -1);
  SetWindowPos(Form().Handle(), HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace
}  // namespace tb::test
