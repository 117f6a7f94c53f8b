// The settings dialog as Qt shows it: clicks, the space bar, the box of files at once and code
// reach the dialog's rules (whose own tests are in tests/window), the load through the real
// store, the layout and tab order, and how the dialog is closed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "qt/settings_dialog.h"
#include "settings/preferences.h"
#include "settings/registry_file.h"
#include "tests/qt/ui_fakes.h"
#include "tests/support/temp_folder.h"
#include "window/settings_dialog_layout.h"

namespace tb::test {
namespace {

// An empty MemoryStore gives CheckBox2 clear and CheckBox1 set, so two clicks write 1 and then 0,
// and the space bar writes 0.
TEST(SettingsDialogTest, EveryClickWritesTheBoxsNewState) {
  FakeDesktop desktop;
  MemoryStore store;
  qt::SettingsDialog dialog(store, desktop);
  dialog.show();
  QTest::mouseClick(dialog.CheckBox2, Qt::LeftButton);
  QTest::mouseClick(dialog.CheckBox2, Qt::LeftButton);
  dialog.CheckBox1->setFocus();
  QTest::keyClick(dialog.CheckBox1, Qt::Key_Space);
  dialog.CheckBox1->setChecked(false);  // the same state again: nothing runs
  // The exact list also shows that neither opening the dialog nor the repeated setChecked(false)
  // writes anything.
  EXPECT_EQ(store.writes, std::vector<std::string>({"CheckBox2=1", "CheckBox2=0", "CheckBox1=0"}));
  EXPECT_EQ(store.values["CheckBox2"].number, 0u);
}

// One dialog serves both rounds, so the second also shows that hiding keeps the state: the first
// turns CheckBox2 on and writes 1, the second turns it off from there and writes 0. Had the state
// been lost, the second write would be 1 again.
TEST(SettingsDialogTest, OkAndTheCloseBoxBothHideTheDialogAndKeepTheStates) {
  FakeDesktop desktop;
  MemoryStore store;
  qt::SettingsDialog dialog(store, desktop);
  for (bool useOk : {true, false}) {
    // exec() blocks until the dialog is hidden, so the steps are queued first and run inside its
    // event loop. useOk can be captured by reference because exec() returns before the round ends.
    QTimer::singleShot(0, [&] {
      dialog.CheckBox2->setChecked(!dialog.CheckBox2->isChecked());
      // Escape is no cancel button: the dialog stays.
      QTest::keyClick(&dialog, Qt::Key_Escape);
      if (!dialog.isVisible()) return;
      if (useOk) {
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
      } else {
        dialog.close();
      }
    });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_FALSE(dialog.CheckBox2->isChecked());
  EXPECT_EQ(store.writes, std::vector<std::string>({"CheckBox2=1", "CheckBox2=0"}));
}

TEST(SettingsDialogTest, TabMovesFromShutdownToOkToSoundToFilesAtOnce) {
  FakeDesktop desktop;
  MemoryStore store;
  qt::SettingsDialog dialog(store, desktop);
  // NextTabStop looks at focus policy and enabled state, not at visibility, so the dialog need not
  // be shown.
  EXPECT_EQ(NextTabStop(dialog.CheckBox2), dialog.btnOK);
  EXPECT_EQ(NextTabStop(dialog.btnOK), dialog.CheckBox1);
  EXPECT_EQ(NextTabStop(dialog.CheckBox1), dialog.spnFilesAtOnce);
}

TEST(SettingsDialogTest, TheRowOfFilesAtOnceLiesBelowTheBoxesAndGrowsTheDialog) {
  FakeDesktop desktop;
  MemoryStore store;
  qt::SettingsDialog dialog(store, desktop, nullptr, 4);
  EXPECT_EQ(dialog.size(), QSize(524, 263));
  // The parts stack without overlap: CheckBox1 ends at 62 + 17 = 79 and the spin box starts at 83;
  // Bevel1 ends at 205 + 2 = 207, where Panel1 starts, and 207 + 56 gives the dialog's height of
  // 263.
  EXPECT_EQ(dialog.CheckBox1->geometry(), QRect(24, 62, 479, 17));
  EXPECT_EQ(dialog.lblConvertUpTo->geometry(), QRect(24, 87, 74, 13));
  EXPECT_EQ(dialog.spnFilesAtOnce->geometry(), QRect(100, 83, 48, 21));
  EXPECT_EQ(dialog.lblFilesAtOnce->geometry(), QRect(154, 87, 200, 13));
  EXPECT_EQ(dialog.Bevel1->geometry(), QRect(0, 205, 524, 2));
  EXPECT_EQ(dialog.Panel1->geometry(), QRect(0, 207, 524, 56));
  EXPECT_EQ(dialog.btnOK->geometry(), QRect(24, 14, 108, 28));
  EXPECT_EQ(dialog.lblConvertUpTo->text(), "Convert up to");
  EXPECT_EQ(dialog.lblFilesAtOnce->text(), "files at once");
  EXPECT_EQ(dialog.spnFilesAtOnce->toolTip(), window::kFilesAtOnceAdvice);
  // "Convert up to" fits its room in the font the dialog has here.
  EXPECT_LE(dialog.lblConvertUpTo->sizeHint().width(), 74);
  EXPECT_EQ(dialog.spnFilesAtOnce->minimum(), 1);
  EXPECT_EQ(dialog.spnFilesAtOnce->maximum(), 4);
  EXPECT_EQ(dialog.spnFilesAtOnce->value(), 1);
  // The 1 shown for an empty store is only a default and is not written back.
  EXPECT_TRUE(store.writes.empty());
}

TEST(SettingsDialogTest, EveryNumberTheBoxTakesIsWritten) {
  FakeDesktop desktop;
  MemoryStore store;
  store.SetNumber("FilesAtOnce", 3);
  qt::SettingsDialog dialog(store, desktop, nullptr, 4);
  EXPECT_EQ(dialog.spnFilesAtOnce->value(), 3);
  dialog.show();
  dialog.spnFilesAtOnce->setFocus();
  QTest::keyClick(dialog.spnFilesAtOnce, Qt::Key_Up);
  QTest::keyClick(dialog.spnFilesAtOnce, Qt::Key_Up);  // the highest already: nothing
  // Selecting first lets the typed 2 replace the 4; side by side the digits would make a number
  // above the maximum.
  dialog.spnFilesAtOnce->selectAll();
  QTest::keyClicks(dialog.spnFilesAtOnce, "2");
  dialog.spnFilesAtOnce->setValue(2);  // the same number again: nothing
  // A write follows a change of value, not a key press, and the 3 put in by SetNumber is not among
  // the recorded writes.
  EXPECT_EQ(store.writes, std::vector<std::string>({"FilesAtOnce=4", "FilesAtOnce=2"}));
  EXPECT_EQ(dialog.Logic().FilesAtOnce(), 2);
}

TEST(SettingsDialogTest, TheRealStoreRewritesAStoredSevenAsOne) {
  // The test program's own configuration folder holds the store file.
  const std::filesystem::path file =
      settings::RegistryStoreFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString());
  std::filesystem::create_directories(file.parent_path());
  // Both values are the opposite of what an empty store gives, so the checks below pass only if
  // the file was read. It has to be written before the dialog is built, because building it loads
  // the boxes.
  WriteFile(file,
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\r\n"
            "\"CheckBox1\"=dword:00000000\r\n\"CheckBox2\"=dword:00000007\r\n");
  FakeDesktop desktop;
  settings::Preferences store;
  qt::SettingsDialog dialog(store, desktop);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_TRUE(dialog.CheckBox2->isChecked());
  // No click came before this: the load alone took the 7 as checked and stored it as 1.
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("\"CheckBox2\"=dword:00000001"), std::string::npos) << text;
  EXPECT_TRUE(desktop.errors.empty());
  // Both tests of the real store use this same path, so each removes its file rather than leave
  // settings behind for the next.
  std::filesystem::remove(file);
}

TEST(SettingsDialogTest, TheRealStoreKeepsANumberBeyondTheProcessors) {
  const std::filesystem::path file =
      settings::RegistryStoreFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString());
  std::filesystem::create_directories(file.parent_path());
  const std::string stored =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\r\n"
      "\"FilesAtOnce\"=dword:00000009\r\n";
  WriteFile(file, stored);
  FakeDesktop desktop;
  settings::Preferences store;
  // With a limit of 2 and a stored 9 the box shows 2, yet the file stays byte for byte as it was,
  // unlike the 7 above: fitting the number to the limit on load must not write.
  qt::SettingsDialog dialog(store, desktop, nullptr, 2);
  EXPECT_EQ(dialog.spnFilesAtOnce->value(), 2);
  EXPECT_EQ(ReadFile(file), stored);
  // 1 differs from the 2 shown, so it counts as a change and replaces the 9.
  dialog.spnFilesAtOnce->setValue(1);
  EXPECT_NE(ReadFile(file).find("\"FilesAtOnce\"=dword:00000001"), std::string::npos);
  EXPECT_TRUE(desktop.errors.empty());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tb::test
