// The settings dialog as Qt shows it: clicks, the space bar and code reach the dialog's rules
// (whose own tests are in tests/window), the load through the real store, the tab order, and how
// the dialog is closed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "qt/settings_dialog.h"
#include "settings/preferences.h"
#include "settings/registry_file.h"
#include "tests/qt/ui_fakes.h"
#include "tests/support/temp_folder.h"

namespace tb::test {
namespace {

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
  EXPECT_EQ(store.writes, std::vector<std::string>({"CheckBox2=1", "CheckBox2=0", "CheckBox1=0"}));
  EXPECT_EQ(store.values["CheckBox2"].number, 0u);
}

TEST(SettingsDialogTest, OkAndTheCloseBoxBothHideTheDialogAndKeepTheStates) {
  FakeDesktop desktop;
  MemoryStore store;
  qt::SettingsDialog dialog(store, desktop);
  for (bool useOk : {true, false}) {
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

TEST(SettingsDialogTest, TabMovesFromShutdownToOkToSound) {
  FakeDesktop desktop;
  MemoryStore store;
  qt::SettingsDialog dialog(store, desktop);
  EXPECT_EQ(NextTabStop(dialog.CheckBox2), dialog.btnOK);
  EXPECT_EQ(NextTabStop(dialog.btnOK), dialog.CheckBox1);
}

TEST(SettingsDialogTest, TheRealStoreRewritesAStoredSevenAsOne) {
  // The test program's own configuration folder holds the store file.
  const std::filesystem::path file =
      settings::RegistryStoreFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString());
  std::filesystem::create_directories(file.parent_path());
  WriteFile(file,
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\r\n"
            "\"CheckBox1\"=dword:00000000\r\n\"CheckBox2\"=dword:00000007\r\n");
  FakeDesktop desktop;
  settings::Preferences store;
  qt::SettingsDialog dialog(store, desktop);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_TRUE(dialog.CheckBox2->isChecked());
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("\"CheckBox2\"=dword:00000001"), std::string::npos) << text;
  EXPECT_TRUE(desktop.errors.empty());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tb::test
