// The settings dialog: the load at creation with its write-back, the writes at every change, the
// errors, and how the dialog is closed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "settings/registry_file.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/ui_fakes.h"
#include "ui/settings_store.h"
#include "ui/uFrmSettings.h"

namespace tb::test {
namespace {

// What is stored before the dialog is made (a missing number means no value), and what the
// dialog then shows and writes.
struct Load {
  // Becomes the test's name suffix through the generator at the end of the suite below, so it must
  // be unique and hold only letters, digits and underscores.
  const char* name;
  // Kept apart from a stored 0: an empty optional leaves the name out of the store, while 0u puts
  // a real "off" there.
  std::optional<unsigned> storedSound;
  std::optional<unsigned> storedShutdown;
  bool sound;
  bool shutdown;
  // Expected log of the dialog's own writes, in order, in the "name=value" form that MemoryStore
  // records.
  std::vector<std::string> writes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Load.
// A failing case is then printed by its name instead of as raw bytes.
void PrintTo(const Load& sample, std::ostream* out) {
  *out << sample.name;
}

class SettingsLoadTest : public testing::TestWithParam<Load> {};

TEST_P(SettingsLoadTest, ShowsTheStoredStatesAndWritesBackOnlyWhatDiffersFromTheDefaults) {
  const Load& sample = GetParam();
  FakeDesktop desktop;
  MemoryStore store;
  // SetNumber puts the value in place without adding to store.writes, so what the log holds later
  // comes from the dialog alone.
  if (sample.storedSound) store.SetNumber("CheckBox1", *sample.storedSound);
  if (sample.storedShutdown) store.SetNumber("CheckBox2", *sample.storedShutdown);
  // The constructor does the whole load, so the stored values must be in place before this line,
  // and the checks below need neither show() nor an event loop.
  ui::TFrmSettings dialog(store, desktop);
  EXPECT_EQ(dialog.CheckBox1->isChecked(), sample.sound);
  EXPECT_EQ(dialog.CheckBox2->isChecked(), sample.shutdown);
  EXPECT_EQ(store.writes, sample.writes);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(desktop.errors.empty());
}

// The defaults are sound on and shutdown off, and a write is expected just where the loaded state
// differs from them. A stored 7, for example, reads as true because it is not zero, differs from
// the default false, and is written back as "CheckBox2=1". A stored sound of 1 equals its default
// and leaves the log empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoadTest,
    testing::Values(Load{"NothingStored", {}, {}, true, false, {}},
                    Load{"SoundStoredOff", 0u, {}, false, false, {"CheckBox1=0"}},
                    Load{"SoundStoredOn", 1u, {}, true, false, {}},
                    Load{"ShutdownStoredOff", {}, 0u, true, false, {}},
                    Load{"ShutdownStoredOn", {}, 1u, true, true, {"CheckBox2=1"}},
                    Load{"ShutdownStoredAsSeven", {}, 7u, true, true, {"CheckBox2=1"}},
                    Load{"BothChanged", 0u, 1u, false, true, {"CheckBox1=0", "CheckBox2=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsDialogTest, AWronglyTypedSoundValueIsShownAndLeavesBothBoxesAtTheirDefaults) {
  FakeDesktop desktop;
  MemoryStore store;
  // A text where a number belongs makes ReadBool throw. The valid 1 stored for CheckBox2 is there
  // to show that the load stops at this failure: the second box stays at its default, unchecked,
  // and the user sees one error.
  store.SetText("CheckBox1", "yes");
  store.SetNumber("CheckBox2", 1);
  ui::TFrmSettings dialog(store, desktop);
  EXPECT_TRUE(dialog.CheckBox1->isChecked());
  EXPECT_FALSE(dialog.CheckBox2->isChecked());
  EXPECT_EQ(desktop.errors,
            std::vector<QString>({"Tesselbrook: Invalid data type for 'CheckBox1'"}));
}

TEST(SettingsDialogTest, EveryClickWritesTheBoxsNewState) {
  FakeDesktop desktop;
  MemoryStore store;
  ui::TFrmSettings dialog(store, desktop);
  dialog.show();
  // Two clicks take the box from its default off to on and back, giving the entries "CheckBox2=1"
  // and "CheckBox2=0".
  QTest::mouseClick(dialog.CheckBox2, Qt::LeftButton);
  QTest::mouseClick(dialog.CheckBox2, Qt::LeftButton);
  // The space key toggles a focused check box, so the keyboard has to lead to the same write as
  // the mouse. CheckBox1 starts checked, hence "CheckBox1=0".
  dialog.CheckBox1->setFocus();
  QTest::keyClick(dialog.CheckBox1, Qt::Key_Space);
  // Qt emits toggled only when the state changes, so a fourth entry in the log would mean that the
  // write hangs on something else.
  dialog.CheckBox1->setChecked(false);  // the same state again: nothing runs
  EXPECT_EQ(store.writes, std::vector<std::string>({"CheckBox2=1", "CheckBox2=0", "CheckBox1=0"}));
  EXPECT_EQ(store.values["CheckBox2"].number, 0u);
}

TEST(SettingsDialogTest, AFailedWriteIsShownAndTheBoxKeepsItsNewState) {
  FakeDesktop desktop;
  MemoryStore store;
  // The load writes nothing here because the store is empty and both boxes have their defaults.
  // The click is therefore the first write to fail, and one error is expected.
  store.failingWrites = {"CheckBox2"};
  ui::TFrmSettings dialog(store, desktop);
  dialog.show();
  QTest::mouseClick(dialog.CheckBox2, Qt::LeftButton);
  EXPECT_TRUE(dialog.CheckBox2->isChecked());
  EXPECT_EQ(desktop.errors,
            std::vector<QString>({"Tesselbrook: Failed to set data for 'CheckBox2'"}));
}

TEST(SettingsDialogTest, OkAndTheCloseBoxBothHideTheDialogAndKeepTheStates) {
  FakeDesktop desktop;
  MemoryStore store;
  ui::TFrmSettings dialog(store, desktop);
  for (bool useOk : {true, false}) {
    // exec() blocks until the dialog is closed, so the steps are queued first and run from its
    // event loop. Capturing by reference works because exec() returns within the same pass of the
    // loop, while useOk is still alive.
    QTimer::singleShot(0, [&] {
      // Both passes use the same dialog: the first turns the box on, the second starts from that
      // kept state and turns it off. This gives the two writes and the unchecked box expected at
      // the end.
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
  ui::TFrmSettings dialog(store, desktop);
  // Asked of the focus chain directly, so the dialog need not be shown or have the focus.
  EXPECT_EQ(NextTabStop(dialog.CheckBox2), dialog.btnOK);
  EXPECT_EQ(NextTabStop(dialog.btnOK), dialog.CheckBox1);
}

TEST(SettingsDialogTest, TheRealStoreRewritesAStoredSevenAsOne) {
  // The test program's own configuration folder holds the store file.
  const std::filesystem::path file =
      settings::RegistryStoreFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString());
  std::filesystem::create_directories(file.parent_path());
  // The file must be complete before the dialog is made, since loading happens in the constructor.
  // Sound is stored as 0 and shutdown as 7, so both differ from their defaults.
  WriteFile(file,
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\r\n"
            "\"CheckBox1\"=dword:00000000\r\n\"CheckBox2\"=dword:00000007\r\n");
  FakeDesktop desktop;
  ui::SettingsStore store;
  ui::TFrmSettings dialog(store, desktop);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_TRUE(dialog.CheckBox2->isChecked());
  // Read while the dialog and the store still exist: the write-back must have reached the file by
  // the time the constructor returns, not at some later clean-up.
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("\"CheckBox2\"=dword:00000001"), std::string::npos) << text;
  EXPECT_TRUE(desktop.errors.empty());
  // Removes the stored values so that they do not carry over to whatever uses this configuration
  // folder next.
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tb::test
