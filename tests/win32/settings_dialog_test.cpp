// The Windows settings dialog: made hidden with the stored states, laid out as designed, every
// click and every number of files at once written at once, and its showing ended by OK or the
// close box alike.

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include "tests/win32/win32_fakes.h"
#include "tests/win32/win32_fixture.h"
#include "win32/settings_dialog.h"
#include "win32/wide_text.h"
#include "window/settings_dialog_layout.h"

namespace tb::test {
namespace {

bool Checked(HWND box) {
  return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

class SettingsDialogTest : public testing::Test {
 protected:
  SettingsDialogTest()
      : owner_(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr)) {}
  ~SettingsDialogTest() override {
    dialog_.reset();
    DestroyWindow(owner_);
  }
  win32::SettingsDialog& MakeDialog(int processors = 4) {
    dialog_ = std::make_unique<win32::SettingsDialog>(store, desktop, owner_, processors);
    return *dialog_;
  }
  // Shows the dialog modally; the step runs inside and ends the showing.
  void ShowAndThen(win32::SettingsDialog& dialog, std::function<void()> step) {
    Repeatedly([&dialog, step] {
      if (!IsWindowVisible(dialog.Handle())) return false;
      step();
      return true;
    });
    dialog.ShowModal(owner_);
    StopRepeating();
  }

  FakeDesktop desktop;
  MemoryStore store;

 private:
  HWND owner_;
  std::unique_ptr<win32::SettingsDialog> dialog_;
};

TEST_F(SettingsDialogTest, MadeHiddenAsDesignedWithTabFromShutdownToOkToSoundToFilesAtOnce) {
  win32::SettingsDialog& dialog = MakeDialog();
  EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
  EXPECT_EQ(TextOf(dialog.Handle()), "Settings");
  RECT client;
  GetClientRect(dialog.Handle(), &client);
  EXPECT_EQ(client.right, 524);
  EXPECT_EQ(client.bottom, 263);
  EXPECT_EQ(GetWindowLongPtrW(dialog.Handle(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);

  EXPECT_EQ(PlaceOf(dialog.Bevel2), (win32::DesignRect{0, 0, 524, 2}));
  EXPECT_EQ(PlaceOf(dialog.Bevel1), (win32::DesignRect{0, 205, 524, 2}));
  EXPECT_EQ(PlaceOf(dialog.CheckBox2), (win32::DesignRect{24, 39, 479, 17}));
  EXPECT_EQ(PlaceOf(dialog.Panel1), (win32::DesignRect{0, 207, 524, 56}));
  EXPECT_EQ(PlaceOf(dialog.btnOK), (win32::DesignRect{24, 14, 108, 28}));
  EXPECT_EQ(PlaceOf(dialog.CheckBox1), (win32::DesignRect{24, 62, 479, 17}));
  EXPECT_EQ(PlaceOf(dialog.lblConvertUpTo), (win32::DesignRect{24, 87, 74, 13}));
  EXPECT_EQ(PlaceOf(dialog.lblFilesAtOnce), (win32::DesignRect{154, 87, 200, 13}));
  // The edit and its arrows share the box's room, the arrows at its right end over no more than
  // the edit's two-pixel border.
  const win32::DesignRect edit = PlaceOf(dialog.spnFilesAtOnce);
  const win32::DesignRect arrows = PlaceOf(dialog.udFilesAtOnce);
  EXPECT_EQ(edit.left, 100);
  EXPECT_EQ(edit.top, 83);
  EXPECT_EQ(edit.height, 21);
  EXPECT_GT(arrows.width, 0);
  EXPECT_LE(arrows.left + arrows.width, 100 + 48);
  EXPECT_GE(arrows.left + arrows.width, 100 + 48 - 2);
  EXPECT_GE(arrows.left + 2, edit.left + edit.width);
  EXPECT_EQ(TextOf(dialog.lblConvertUpTo), "Convert up to");
  EXPECT_EQ(TextOf(dialog.lblFilesAtOnce), "files at once");
  EXPECT_EQ(TextOf(dialog.spnFilesAtOnce), "1");
  EXPECT_EQ(dialog.HintOf(dialog.spnFilesAtOnce), win32::Wide(window::kFilesAtOnceAdvice));
  int lowest = 0;
  int highest = 0;
  SendMessageW(dialog.udFilesAtOnce, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest),
               reinterpret_cast<LPARAM>(&highest));
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 4);
  EXPECT_EQ(TextOf(dialog.CheckBox2), "Shutdown computer when done (requires admin privileges)");
  EXPECT_EQ(TextOf(dialog.CheckBox1), "Play a sound when done");
  EXPECT_EQ(TextOf(dialog.btnOK), "OK");
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog.CheckBox1, WM_GETFONT, 0, 0)), sizeof font,
             &font);
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  EXPECT_EQ(font.lfHeight, -11);

  EXPECT_EQ(GetNextDlgTabItem(dialog.Handle(), dialog.CheckBox2, FALSE), dialog.btnOK);
  EXPECT_EQ(GetNextDlgTabItem(dialog.Handle(), dialog.btnOK, FALSE), dialog.CheckBox1);
  EXPECT_EQ(GetNextDlgTabItem(dialog.Handle(), dialog.CheckBox1, FALSE), dialog.spnFilesAtOnce);
  // Without stored values: the sound on, the power-off off, and nothing written.
  EXPECT_TRUE(Checked(dialog.CheckBox1));
  EXPECT_FALSE(Checked(dialog.CheckBox2));
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(SettingsDialogTest, TheStoredStatesAreShownAndEveryClickWritesTheNewOne) {
  store.SetNumber("CheckBox1", 0);
  store.SetNumber("CheckBox2", 7);
  win32::SettingsDialog& dialog = MakeDialog();
  EXPECT_FALSE(Checked(dialog.CheckBox1));
  EXPECT_TRUE(Checked(dialog.CheckBox2));
  EXPECT_EQ(store.writes, (std::vector<std::string>{"CheckBox1=0", "CheckBox2=1"}));

  ShowAndThen(dialog, [&] {
    Click(dialog.CheckBox2);
    Click(dialog.CheckBox2);
    Click(dialog.CheckBox1);
    Click(dialog.btnOK);
  });
  EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
  EXPECT_EQ(store.writes, (std::vector<std::string>{"CheckBox1=0", "CheckBox2=1", "CheckBox2=0",
                                                    "CheckBox2=1", "CheckBox1=1"}));
  EXPECT_TRUE(dialog.Logic().Checked(window::SettingsCheckBox::CheckBox1));
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SettingsDialogTest, EveryNumberTheBoxTakesIsWrittenAndLeavingItShowsTheNumberInForce) {
  store.SetNumber("FilesAtOnce", 3);
  win32::SettingsDialog& dialog = MakeDialog();
  EXPECT_EQ(TextOf(dialog.spnFilesAtOnce), "3");
  std::string leftShowing;
  ShowAndThen(dialog, [&] {
    SetFocus(dialog.spnFilesAtOnce);
    // The Up key in the edit steps the number, up to the highest and no further.
    SendMessageW(dialog.spnFilesAtOnce, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(dialog.spnFilesAtOnce, WM_KEYDOWN, VK_UP, 0);
    SetWindowTextW(dialog.spnFilesAtOnce, L"");   // while typing: nothing
    SetWindowTextW(dialog.spnFilesAtOnce, L"9");  // beyond the range: nothing
    SetFocus(dialog.CheckBox1);
    leftShowing = TextOf(dialog.spnFilesAtOnce);
    SetWindowTextW(dialog.spnFilesAtOnce, L"2");
    Click(dialog.btnOK);
  });
  EXPECT_EQ(leftShowing, "4");
  EXPECT_EQ(store.writes, (std::vector<std::string>{"FilesAtOnce=4", "FilesAtOnce=2"}));
  EXPECT_EQ(dialog.Logic().FilesAtOnce(), 2);
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SettingsDialogTest, TheCloseBoxEndsTheShowingAsOkDoesAndEscapeDoesNot) {
  win32::SettingsDialog& dialog = MakeDialog();
  bool stayedAfterEscape = false;
  ShowAndThen(dialog, [&] {
    Click(dialog.CheckBox2);
    // Escape reaches the dialog as its dialog keys send it: the dialog has no cancel button.
    SendMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
    stayedAfterEscape = dialog.Showing();
    SendMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_TRUE(stayedAfterEscape);
  EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
  EXPECT_TRUE(IsWindow(dialog.Handle()));
  EXPECT_TRUE(Checked(dialog.CheckBox2));
}

}  // namespace
}  // namespace tb::test
