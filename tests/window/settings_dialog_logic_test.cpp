// The settings dialog's rules: the load at creation with its write-back, a write at every change
// of state and at nothing else, the number of files at once within the machine's processors, the
// errors, and OK.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/window/fake_views.h"
#include "tests/window/memory_store.h"
#include "window/settings_dialog.h"

namespace tb::test {
namespace {

using window::SettingsCheckBox;
using Texts = std::vector<std::string>;

// What is stored before the dialog is made (a missing number means no value), and what the
// dialog then shows and writes.
struct Load {
  const char* name;
  std::optional<unsigned> storedSound;
  std::optional<unsigned> storedShutdown;
  bool sound;
  bool shutdown;
  Texts writes;
};

// GoogleTest finds this function by the type of its argument and prints the case's name in a
// failure message, instead of the raw bytes of the struct.
void PrintTo(const Load& sample, std::ostream* out) {
  *out << sample.name;
}

class SettingsLoadTest : public testing::TestWithParam<Load> {};

// The state that the dialog reports and the state that the view was given are checked apart, since
// either could be right without the other. The writes are compared in order: CheckBox1 is handled
// before CheckBox2.
TEST_P(SettingsLoadTest, ShowsTheStoredStatesAndWritesBackOnlyWhatDiffersFromTheDefaults) {
  const Load& sample = GetParam();
  FakeSettingsDialogView view;
  MemoryStore store;
  // Seeding must come before the load. It goes through SetNumber, which does not log, so
  // store.writes afterwards holds only what the dialog itself wrote.
  if (sample.storedSound) store.SetNumber("CheckBox1", *sample.storedSound);
  if (sample.storedShutdown) store.SetNumber("CheckBox2", *sample.storedShutdown);
  window::SettingsDialog dialog(store, view);
  dialog.LoadStoredOptions();
  EXPECT_EQ(dialog.Checked(SettingsCheckBox::CheckBox1), sample.sound);
  EXPECT_EQ(dialog.Checked(SettingsCheckBox::CheckBox2), sample.shutdown);
  EXPECT_EQ(view.shown[SettingsCheckBox::CheckBox1], sample.sound);
  EXPECT_EQ(view.shown[SettingsCheckBox::CheckBox2], sample.shutdown);
  EXPECT_EQ(store.writes, sample.writes);
  EXPECT_TRUE(view.errors.empty());
}

// The defaults are CheckBox1 on and CheckBox2 off, so a stored 1 for the first or 0 for the second
// causes no write. A stored 7 reads as true, which differs from CheckBox2's default, and goes back
// as 1 because WriteBool knows only 0 and 1. The lambda's names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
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

TEST(SettingsDialogLogicTest, ALoadErrorIsShownAndSkipsTheRestOfTheLoad) {
  const struct {
    const char* name;
    bool soundAsText;
    bool soundWriteFails;
    bool sound;
    const char* error;
  } cases[] = {
      // A wrongly typed "CheckBox1" leaves both boxes at their defaults.
      {"WrongType", true, false, true, "Tesselbrook: Invalid data type for 'CheckBox1'"},
      // A write-back that fails keeps the loaded state; "CheckBox2" is not loaded.
      {"WriteBackFails", false, true, false, "Tesselbrook: Failed to set data for 'CheckBox1'"},
  };
  for (const auto& sample : cases) {
    FakeSettingsDialogView view;
    MemoryStore store;
    if (sample.soundAsText) {
      store.SetText("CheckBox1", "yes");
    } else {
      store.SetNumber("CheckBox1", 0);
    }
    // The opposite of CheckBox2's default: were the load to go on after the error, the box would
    // be checked and the expectation below would fail.
    store.SetNumber("CheckBox2", 1);
    if (sample.soundWriteFails) store.failingWrites = {"CheckBox1"};
    window::SettingsDialog dialog(store, view);
    dialog.LoadStoredOptions();
    // The wrong type throws before a state is taken, so the default true stays. In the other case
    // the 0 has already been read as false when the write-back throws, and false stays.
    EXPECT_EQ(dialog.Checked(SettingsCheckBox::CheckBox1), sample.sound) << sample.name;
    EXPECT_FALSE(dialog.Checked(SettingsCheckBox::CheckBox2)) << sample.name;
    EXPECT_EQ(view.errors, Texts({sample.error})) << sample.name;
    // Empty in both cases: one never gets as far as a write, and in the other FailIfAsked throws
    // before the log is extended.
    EXPECT_TRUE(store.writes.empty()) << sample.name;
  }
}

// The load finds nothing stored and writes nothing, so the log begins with the calls below. Of the
// five calls two name the state the box already has, which leaves three writes. The view must have
// been told of the same three, in the same order.
TEST(SettingsDialogLogicTest, EveryChangeOfStateIsWrittenAndTheSameStateRunsNothing) {
  FakeSettingsDialogView view;
  MemoryStore store;
  window::SettingsDialog dialog(store, view);
  dialog.LoadStoredOptions();
  dialog.CheckBoxChanged(SettingsCheckBox::CheckBox2, true);
  dialog.CheckBoxChanged(SettingsCheckBox::CheckBox2, true);  // the state it has: nothing
  dialog.CheckBoxChanged(SettingsCheckBox::CheckBox2, false);
  dialog.CheckBoxChanged(SettingsCheckBox::CheckBox1, true);  // the default it has
  dialog.CheckBoxChanged(SettingsCheckBox::CheckBox1, false);
  EXPECT_EQ(store.writes, Texts({"CheckBox2=1", "CheckBox2=0", "CheckBox1=0"}));
  EXPECT_EQ(view.shownChanges, store.writes);
  EXPECT_EQ(store.values["CheckBox2"].number, 0u);
}

TEST(SettingsDialogLogicTest, AFailedWriteIsShownAndTheBoxKeepsItsNewState) {
  FakeSettingsDialogView view;
  MemoryStore store;
  store.failingWrites = {"CheckBox2"};
  window::SettingsDialog dialog(store, view);
  // Without a load the dialog starts from its defaults, so true is a change for CheckBox2 and
  // leads to the write that fails.
  dialog.CheckBoxChanged(SettingsCheckBox::CheckBox2, true);
  EXPECT_TRUE(dialog.Checked(SettingsCheckBox::CheckBox2));
  EXPECT_EQ(view.errors, Texts({"Tesselbrook: Failed to set data for 'CheckBox2'"}));
  // The store refused the value before it was set, so the box on the screen and the store now
  // differ; the shown error is what tells the user.
  EXPECT_FALSE(store.values.contains("CheckBox2"));
}

// The number is held between 1 and the larger of 1 and the processor count. A stored 8 with 2
// processors shows 2, while 0xFFFFFFFB reads as -5 and shows 1. With 0 processors the range is
// only 1 to 1, so a stored 3 shows 1. Unlike the check boxes, a corrected number is not written
// back: the 8 stays in the store.
TEST(SettingsDialogLogicTest, TheStoredFilesAtOnceAreShownWithinTheProcessorsAndNotWrittenBack) {
  const struct {
    const char* name;
    std::optional<unsigned> stored;
    int processors;
    int files;
  } cases[] = {
      {"NothingStored", {}, 4, 1},
      {"WithinTheRange", 3u, 4, 3},
      {"AllProcessors", 4u, 4, 4},
      {"MoreThanProcessors", 8u, 2, 2},
      {"Zero", 0u, 4, 1},
      {"Negative", 0xFFFFFFFBu, 4, 1},
      // A system that cannot count its processors gives 0: one file at a time.
      {"NoProcessorsCounted", 3u, 0, 1},
  };
  for (const auto& sample : cases) {
    FakeSettingsDialogView view;
    MemoryStore store;
    if (sample.stored) store.SetNumber("FilesAtOnce", *sample.stored);
    window::SettingsDialog dialog(store, view, sample.processors);
    dialog.LoadStoredOptions();
    EXPECT_EQ(dialog.FilesAtOnce(), sample.files) << sample.name;
    EXPECT_EQ(view.shownFiles, sample.files) << sample.name;
    EXPECT_EQ(dialog.MostFilesAtOnce(), std::max(1, sample.processors)) << sample.name;
    EXPECT_TRUE(store.writes.empty()) << sample.name;
    EXPECT_TRUE(view.errors.empty()) << sample.name;
  }
}

// With 4 processors and nothing stored the dialog starts at 1. Then 3 is written, the second 3 is
// ignored, 1 is written, 9 becomes 4, and 0 becomes 1.
TEST(SettingsDialogLogicTest, EveryNewNumberOfFilesIsWrittenWithinTheRange) {
  FakeSettingsDialogView view;
  MemoryStore store;
  window::SettingsDialog dialog(store, view, 4);
  dialog.LoadStoredOptions();
  dialog.FilesAtOnceChanged(3);
  dialog.FilesAtOnceChanged(3);  // the number it has: nothing
  dialog.FilesAtOnceChanged(1);
  dialog.FilesAtOnceChanged(9);  // beyond the range: the highest, shown and written
  dialog.FilesAtOnceChanged(0);
  EXPECT_EQ(store.writes,
            Texts({"FilesAtOnce=3", "FilesAtOnce=1", "FilesAtOnce=4", "FilesAtOnce=1"}));
  // Only the corrected numbers are sent to the view, here for 9 and 0; the 3 and the 1 were within
  // the range and are accepted as given.
  EXPECT_EQ(view.shownChanges, Texts({"FilesAtOnce=4", "FilesAtOnce=1"}));
  EXPECT_EQ(dialog.FilesAtOnce(), 1);
}

TEST(SettingsDialogLogicTest, AFilesAtOnceErrorIsShownAndTheBoxKeepsItsNumber) {
  {
    // The two options load before it.
    FakeSettingsDialogView view;
    MemoryStore store;
    store.SetNumber("CheckBox2", 1);
    // The text looks like a number, but the store does not convert between types, so reading it as
    // an integer throws and the default 1 stays.
    store.SetText("FilesAtOnce", "2");
    window::SettingsDialog dialog(store, view, 4);
    dialog.LoadStoredOptions();
    EXPECT_TRUE(dialog.Checked(SettingsCheckBox::CheckBox2));
    EXPECT_EQ(dialog.FilesAtOnce(), 1);
    EXPECT_EQ(view.errors, Texts({"Tesselbrook: Invalid data type for 'FilesAtOnce'"}));
  }
  {
    FakeSettingsDialogView view;
    MemoryStore store;
    store.failingWrites = {"FilesAtOnce"};
    window::SettingsDialog dialog(store, view, 4);
    // This block runs no load: the change from the default 1 to 2 reaches the store directly. As
    // with the check boxes, the dialog keeps the new number although the store holds none.
    dialog.FilesAtOnceChanged(2);
    EXPECT_EQ(dialog.FilesAtOnce(), 2);
    EXPECT_EQ(view.errors, Texts({"Tesselbrook: Failed to set data for 'FilesAtOnce'"}));
    EXPECT_FALSE(store.values.contains("FilesAtOnce"));
  }
}

// Changes are written as they happen, so OK has nothing left to save; it only has to close the
// view, and exactly once.
TEST(SettingsDialogLogicTest, OkClosesTheDialogAndStoresNothing) {
  FakeSettingsDialogView view;
  MemoryStore store;
  window::SettingsDialog dialog(store, view);
  dialog.Confirm();
  EXPECT_EQ(view.closes, 1);
  EXPECT_TRUE(store.writes.empty());
}

}  // namespace
}  // namespace tb::test
