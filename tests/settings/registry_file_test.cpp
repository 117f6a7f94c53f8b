// The store file that stands in for the registry on Linux: where it lies, what it looks like, and
// how it survives users, damage, missing rights and a writer that dies.

#include "settings/registry_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "settings/preferences.h"
#include "settings/registry_data.h"
#include "settings/registry_functions.h"
#include "tests/settings/registry_value_printer.h"
#include "tests/support/temp_folder.h"

namespace tb::settings {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

constexpr RegistryRoot kRoot = RegistryRoot::CurrentUser;
const std::string kHeader = "Windows Registry Editor Version 5.00\n";
const std::string kSection = "[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\n";

// Sets an environment variable until the end of the scope.
class ScopedEnvironment {
 public:
  // A null value takes the variable away instead of setting it, so a test can also run without it.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied before anything changes, because the pointer that getenv gives need
    // not stay good after setenv or unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Puts back the earlier state, so objects for the same variable can be nested as long as they
  // end in reverse order, which scopes see to.
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, and the destructor still uses it, so the name must outlive the
  // object; the string literals passed here do.
  const char* name_;
  // Empty means the variable was not set, which is different from set to an empty text; the
  // destructor unsets it in the first case only.
  std::optional<std::string> old_;
};

// Every test has a configuration folder of its own, so the user's store is never touched.
class StoreFileTest : public ::testing::Test {
 protected:
  // Adds the suffix to the whole file name without replacing the extension: ".new" gives
  // Tesselbrook.reg.new.
  fs::path Sibling(const std::string& suffix) const { return fs::path(store_.native() + suffix); }

  // Must be declared before the two members below, whose initialisers use its path. On the way out
  // the variable is restored before the folder object is destroyed.
  TempFolder config_;
  ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.Path().c_str()};
  const fs::path store_ = config_ / "Quorvane" / "Tesselbrook.reg";
};

TEST_F(StoreFileTest, FirstStartCreatesTheStoreWithTheEmptyKeyForItsOwnerOnly) {
  // Merely asking for a value is enough to create the file; nothing has been written yet.
  EXPECT_FALSE(RegValueExists(kRoot, RegistryKeyPath, "edOutputDir"));
  EXPECT_EQ(ReadFile(store_), kHeader + "\n" + kSection);
  EXPECT_EQ(fs::status(store_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(StoreFileTest, LiesInTheConfigurationFolderOfTheHomeFolderWithoutXdgConfigHome) {
  // A relative path counts as no setting at all, as the XDG rules want it, so both rounds must end
  // in HOME. The cast gives both list elements the same type, without which the loop would not
  // compile.
  for (const char* configHome : {static_cast<const char*>(nullptr), "relative/config"}) {
    SCOPED_TRACE(configHome ? configHome : "unset");
    ScopedEnvironment home("HOME", (config_ / "home").c_str());
    // Hides the fixture's own setting for this round; the fixture's folder is back in force when
    // the round ends.
    ScopedEnvironment unset("XDG_CONFIG_HOME", configHome);
    RegWriteBool(kRoot, RegistryKeyPath, "CheckBox1", true);
    EXPECT_TRUE(fs::exists(config_ / "home" / ".config" / "Quorvane" / "Tesselbrook.reg"));
    // Without this the second round would find the file of the first and prove nothing.
    fs::remove_all(config_ / "home");
  }
}

TEST_F(StoreFileTest, KeepsTypesAndWhatTheUserWroteByHand) {
  fs::create_directories(store_.parent_path());
  const std::string byHand =
      kHeader + "\n; the user's own notes\n[HKEY_CURRENT_USER\\Software\\Quorvane\\Other]\n" +
      "\"Colour\"=\"blue\"\n\n" + kSection + "\"Expandable\"=hex(2):25,00,41,00,25,00,00,00\n" +
      "\"CheckBox1\"=dword:00000000\n\n; trailing remark\n";
  WriteFile(store_, byHand);

  RegWriteString(kRoot, RegistryKeyPath, "edOutputDir", "C:\\Videos\\");
  RegWriteBool(kRoot, RegistryKeyPath, "CheckBox1", true);
  RegWriteBool(kRoot, RegistryKeyPath, "CheckBox2", false);

  std::string expected = byHand;
  // 26 is the length of the replaced text: 11 for the quoted name, 1 for the equals sign, 6 for
  // "dword:" and 8 digits. CheckBox1 changes where it stands, and the two new values follow the
  // key's last value, ahead of the blank line and the remark.
  expected.replace(expected.find("\"CheckBox1\"=dword:00000000"), 26,
                   "\"CheckBox1\"=dword:00000001\n\"edOutputDir\"=\"C:\\\\Videos\\\\\"\n"
                   "\"CheckBox2\"=dword:00000000");
  EXPECT_EQ(ReadFile(store_), expected);
  // The eight bytes written by hand are "%A%" in UTF-16 with its terminating zero. The type must
  // still be the expandable one after three writes to the same key.
  EXPECT_EQ(settings::OpenCurrentUserKey(RegistryKeyPath)->Query("Expandable"),
            (RegistryValue{kRegExpandSz, RegSzValue("%A%").data}));
}

TEST_F(StoreFileTest, TheFilesAtOnceLieBesideTheTwoOptionsAsANumber) {
  fs::create_directories(store_.parent_path());
  // As an earlier version left it: no number yet.
  const std::string earlier =
      kHeader + "\n" + kSection + "\"CheckBox1\"=dword:00000000\n\"CheckBox2\"=dword:00000001\n";
  WriteFile(store_, earlier);
  Preferences preferences;
  // A missing number is reported as missing and not as 0, so a caller can tell that nothing was
  // chosen.
  EXPECT_EQ(preferences.FilesAtOnce(), std::nullopt);

  preferences.SetFilesAtOnce(2);
  EXPECT_EQ(ReadFile(store_), earlier + "\"FilesAtOnce\"=dword:00000002\n");
  EXPECT_EQ(preferences.FilesAtOnce(), 2);
  // CheckBox1 is stored as 0 and CheckBox2 as 1, so these two answers also pin down which option
  // lies under which name.
  EXPECT_EQ(preferences.PlaySound(), false);
  EXPECT_EQ(preferences.PowerOff(), true);
}

TEST_F(StoreFileTest, AStoreThatIsNoRegistryTextGivesDefaultsAndIsKeptAsideWhenWritten) {
  fs::create_directories(store_.parent_path());
  // The first line would be a good value by itself, but without the header the whole text is
  // refused, so CheckBox1 must read as off although a 1 is written there.
  const std::string damaged = "\"CheckBox1\"=dword:00000001\nnot a registry export\n";
  WriteFile(store_, damaged);

  EXPECT_FALSE(RegValueExists(kRoot, RegistryKeyPath, "CheckBox1"));
  EXPECT_FALSE(RegReadBool(kRoot, RegistryKeyPath, "CheckBox1"));
  EXPECT_EQ(ReadFile(store_), damaged);  // reading changes nothing

  // The first write sets the damaged text aside and starts a fresh store, which therefore holds
  // the new value alone.
  RegWriteBool(kRoot, RegistryKeyPath, "CheckBox2", true);
  EXPECT_EQ(ReadFile(store_), kHeader + "\n" + kSection + "\"CheckBox2\"=dword:00000001\n");
  EXPECT_EQ(ReadFile(Sibling(".unreadable")), damaged);

  // A second damaged store never replaces the first one kept.
  WriteFile(store_, "second damage\n");
  RegWriteBool(kRoot, RegistryKeyPath, "CheckBox2", true);
  EXPECT_EQ(ReadFile(Sibling(".unreadable")), damaged);
  EXPECT_EQ(ReadFile(Sibling(".unreadable-2")), "second damage\n");
}

TEST_F(StoreFileTest, AStoreThatMayNotBeChangedGivesDefaultsAndStoresNothingSilently) {
  {
    // Permission bits bind no user with the right to ignore them (root): nothing to see then.
    WriteFile(config_ / "probe", "");
    fs::permissions(config_ / "probe", fs::perms::owner_read);
    if (std::ofstream(config_ / "probe", std::ios::app).is_open()) {
      // GTEST_SKIP returns from the function it stands in, so this check has to stay in the test
      // body and cannot move to a helper.
      GTEST_SKIP() << "this user may write whatever the permission bits say";
    }
  }
  struct Case {
    const char* what;
    fs::perms file;
    fs::perms folder;
  };
  const fs::perms owner = fs::perms::owner_all;
  // Each case takes away one right: writing the file, creating anything beside it, or reading it.
  // The folder keeps its execute right, without which the file could not even be reached.
  const Case cases[] = {
      {"read-only file", fs::perms::owner_read, owner},
      {"read-only folder", fs::perms::owner_read | fs::perms::owner_write,
       fs::perms::owner_read | fs::perms::owner_exec},
      {"unreadable file", fs::perms::owner_write, owner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string stored = kHeader + kSection + "\"CheckBox1\"=dword:00000001\n";
    fs::create_directories(store_.parent_path());
    WriteFile(store_, stored);
    fs::permissions(store_, c.file);
    fs::permissions(store_.parent_path(), c.folder);

    // No key is given even where the file could still be read. The stored CheckBox1 is 1, so the
    // false results below are defaults and not the file's content.
    EXPECT_FALSE(settings::OpenCurrentUserKey(RegistryKeyPath));
    EXPECT_NO_THROW(RegWriteBool(kRoot, RegistryKeyPath, "CheckBox1", false));
    EXPECT_NO_THROW(RegWriteString(kRoot, RegistryKeyPath, "edOutputDir", "C:\\Videos\\"));
    EXPECT_FALSE(RegValueExists(kRoot, RegistryKeyPath, "CheckBox1"));
    EXPECT_FALSE(RegReadBool(kRoot, RegistryKeyPath, "CheckBox1"));

    // The rights must be back before the file is read and before the folder is emptied; otherwise
    // the unreadable file and the read-only folder would make those steps fail.
    fs::permissions(store_.parent_path(), owner);
    fs::permissions(store_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(store_), stored);
    // The empty braces are the end iterator, so this counts the folder's entries; a second one
    // would be a leftover new or set-aside store.
    EXPECT_EQ(std::distance(fs::directory_iterator(store_.parent_path()), {}), 1)
        << "nothing but the store";
    fs::remove_all(store_.parent_path());
  }
}

TEST_F(StoreFileTest, AWriterThatDiedMidwayLeftTheStoreWhole) {
  RegWriteBool(kRoot, RegistryKeyPath, "CheckBox1", true);
  const std::string before = ReadFile(store_);
  // All a writer leaves when it dies before its new store takes the old one's place.
  WriteFile(Sibling(".new"), kHeader + "[HKEY_CURRENT_USER\\Soft");

  EXPECT_EQ(ReadFile(store_), before);
  EXPECT_TRUE(RegReadBool(kRoot, RegistryKeyPath, "CheckBox1"));
  // The leftover must not block the next writer, and it must be gone once that write is done.
  RegWriteBool(kRoot, RegistryKeyPath, "CheckBox2", true);
  EXPECT_TRUE(RegReadBool(kRoot, RegistryKeyPath, "CheckBox2"));
  EXPECT_FALSE(fs::exists(Sibling(".new")));
}

TEST_F(StoreFileTest, AStoreKeptElsewhereThroughALinkIsChangedWhereItLies) {
  fs::create_directories(store_.parent_path());
  WriteFile(config_ / "dotfiles.reg", kHeader + kSection);
  fs::create_symlink(config_ / "dotfiles.reg", store_);

  RegWriteBool(kRoot, RegistryKeyPath, "CheckBox1", true);
  // Renaming a new file onto the link would have replaced the link with a plain file and left its
  // target unchanged; this and the next check rule out both.
  EXPECT_TRUE(fs::is_symlink(store_));
  EXPECT_EQ(ReadFile(config_ / "dotfiles.reg"),
            kHeader + kSection + "\"CheckBox1\"=dword:00000001\n");
}

}  // namespace
}  // namespace tb::settings
