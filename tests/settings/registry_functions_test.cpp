// The settings routines over whatever store the platform gives: the same cases hold for the
// registry itself and for the store file. Each test writes to a key of its own, new on every run,
// so tests that run side by side or ran before never meet.

#include "settings/registry_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "settings/files_at_once.h"
#include "settings/registry_data.h"
#include "tests/settings/registry_value_printer.h"

namespace tb::settings {
namespace {

constexpr RegistryRoot kRoot = RegistryRoot::CurrentUser;

// Takes the name from the running test, so it may be called only while one runs; GoogleTest has no
// current test otherwise. The random number keeps a later run of the same test away from values
// left by an earlier one.
std::string NewTestKeyPath() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    // Parameterised tests have slashes in their names, as in Cases/StoredValues, and a backslash
    // would split the name into further subkeys.
    if (c == '/' || c == '\\') c = '.';
  }
  return "\\Software\\Quorvane\\Tesselbrook Tests\\" + name + " " +
         std::to_string(std::random_device()()) + "\\";
}

// Where there is no registry, the store file of these tests lies in the build tree, never among
// the user's own settings; set before any test runs.
[[maybe_unused]] const int kStoreFolderSet =
    putenv(const_cast<char*>("XDG_CONFIG_HOME=" TB_TEST_SETTINGS_FOLDER));

class SettingsTest : public ::testing::Test {
 protected:
  // Writes through the key itself and not through the routines under test, so it can store types
  // and data that those would not write. A failed ASSERT leaves only this method; the test goes
  // on.
  void Store(const std::string& name, const RegistryValue& value) {
    const std::unique_ptr<RegistryKey> key = settings::OpenCurrentUserKey(keyPath_);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->Set(name, value));
  }

  // Reads type and data as they are stored, without the conversions of the routines under test. A
  // key that cannot be opened and a missing value both give nullopt.
  std::optional<RegistryValue> Stored(const std::string& name) {
    const std::unique_ptr<RegistryKey> key = settings::OpenCurrentUserKey(keyPath_);
    return key ? key->Query(name) : std::nullopt;
  }

  // GoogleTest makes a new fixture for each test and each parameter, so each gets a key of its
  // own.
  const std::string keyPath_ = NewTestKeyPath();
};

enum class Read { Exists, Bool, Integer, String };

struct StoredCase {
  const char* what;
  const char* name;
  // When empty, nothing is stored and the read meets a missing value.
  std::optional<RegistryValue> stored;
  Read read;
  // Looked at only when no error is expected.
  std::string result;  // "true" and "false" for the boolean results, digits for the numbers
  std::string error;   // the error raised instead, if any

  // Without this GoogleTest would show a failing case as the raw bytes of the struct.
  friend void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.what; }
};

// Type and data need not fit each other, which allows cases such as a dword of a single byte.
RegistryValue Raw(std::uint32_t type, std::vector<std::uint8_t> data) {
  return {type, std::move(data)};
}

// For booleans and integers the size decides before the type does. "X" takes 4 bytes in UTF-16
// with its zero, fits a dword and fails for its type; "ABCD" takes 10 bytes, does not fit and
// fails earlier with the other message. Shorter data is accepted, so a dword of the one byte 2
// reads as 2. 0xFFFFFFFE reads as -2 because the integer is signed. Empty data reads as empty text
// even under the dword type.
const StoredCase kStoredCases[] = {
    {"Missing_DoesNotExist", "edOutputDir", std::nullopt, Read::Exists, "false", ""},
    {"Missing_ReadsOff", "CheckBox1", std::nullopt, Read::Bool, "false", ""},
    {"Missing_ReadsEmpty", "edOutputDir", std::nullopt, Read::String, "", ""},
    {"Dword5_ReadsOn", "CheckBox1", RegDwordValue(5), Read::Bool, "true", ""},
    {"Dword0_ReadsOff", "CheckBox1", RegDwordValue(0), Read::Bool, "false", ""},
    {"Dword0_StillExists", "CheckBox1", RegDwordValue(0), Read::Exists, "true", ""},
    {"TextOfOneCharacter_AsBool", "CheckBox1", RegSzValue("X"), Read::Bool, "",
     "Invalid data type for 'CheckBox1'"},
    {"TextOfFourCharacters_AsBool", "CheckBox1", RegSzValue("ABCD"), Read::Bool, "",
     "Failed to get data for 'CheckBox1'"},
    {"FourBinaryBytes_AsBool", "CheckBox2", Raw(kRegBinary, {1, 0, 0, 0}), Read::Bool, "",
     "Invalid data type for 'CheckBox2'"},
    {"EightByteNumber_AsBool", "CheckBox2", Raw(11, {1, 0, 0, 0, 0, 0, 0, 0}), Read::Bool, "",
     "Failed to get data for 'CheckBox2'"},
    {"Missing_ReadsZero", "FilesAtOnce", std::nullopt, Read::Integer, "0", ""},
    {"Dword3_ReadsThree", "FilesAtOnce", RegDwordValue(3), Read::Integer, "3", ""},
    {"DwordWithTheTopBitSet_ReadsNegative", "FilesAtOnce", RegDwordValue(0xFFFFFFFE), Read::Integer,
     "-2", ""},
    {"ShortData_ReadsWhatItHolds", "FilesAtOnce", Raw(kRegDword, {2}), Read::Integer, "2", ""},
    {"Text_AsInteger", "FilesAtOnce", RegSzValue("4"), Read::Integer, "",
     "Invalid data type for 'FilesAtOnce'"},
    {"EightByteNumber_AsInteger", "FilesAtOnce", Raw(11, {4, 0, 0, 0, 0, 0, 0, 0}), Read::Integer,
     "", "Failed to get data for 'FilesAtOnce'"},
    {"ExpandableText_ReadsUnexpanded", "edOutputDir",
     Raw(kRegExpandSz, RegSzValue("%USERPROFILE%\\Videos\\").data), Read::String,
     "%USERPROFILE%\\Videos\\", ""},
    {"Dword_AsText", "edOutputDir", RegDwordValue(5), Read::String, "",
     "Invalid data type for 'edOutputDir'"},
    {"NoDataOfAnyType_ReadsEmpty", "edOutputDir", Raw(kRegDword, {}), Read::String, "", ""},
    {"Text_ReadsUpToTheFirstZero", "edOutputDir", Raw(kRegSz, {'C', 0, ':', 0, 0, 0, 'X', 0}),
     Read::String, "C:", ""},
};

class StoredValues : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, ReadAsTheRegistryWouldGiveThem) {
  const StoredCase& c = GetParam();
  if (c.stored) Store(c.name, *c.stored);
  // Turns each kind of result into text, so that one comparison serves the whole table.
  const auto read = [&]() -> std::string {
    switch (c.read) {
      case Read::Exists:
        return RegValueExists(kRoot, keyPath_, c.name) ? "true" : "false";
      case Read::Bool:
        return RegReadBool(kRoot, keyPath_, c.name) ? "true" : "false";
      case Read::Integer:
        return std::to_string(RegReadInteger(kRoot, keyPath_, c.name));
      case Read::String:
        return RegReadString(kRoot, keyPath_, c.name);
    }
    // Reached only by a value outside the enumeration; without it the lambda could end without a
    // result.
    return {};
  };
  if (c.error.empty()) {
    EXPECT_EQ(read(), c.result);
  } else {
    try {
      read();
      // Reached only when the read returned normally. An exception of another type is not caught
      // here and fails the test through GoogleTest.
      ADD_FAILURE() << "no error raised";
    } catch (const RegistryError& error) {
      EXPECT_STREQ(error.what(), c.error.c_str());
    }
  }
}

// The case's label becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoredValues, ::testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsTest, AFolderIsStoredWithItsTrailingDelimiter) {
  RegWriteString(kRoot, keyPath_, "edOutputDir", "C:\\Videos\\");
  const std::optional<RegistryValue> stored = Stored("edOutputDir");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, kRegSz);
  // Ten characters and the terminating zero, two bytes each.
  EXPECT_EQ(stored->data.size(), 22u);
  EXPECT_EQ(RegReadString(kRoot, keyPath_, "edOutputDir"), "C:\\Videos\\");

  // Holds UTF-8 sequences of two, three and four bytes; the last needs a surrogate pair in UTF-16.
  const std::string elsewhere = "/home/j\xC3\xBCrgen/\xE6\x98\xA0\xE7\x94\xBB \xF0\x9F\x8E\xAC/";
  RegWriteString(kRoot, keyPath_, "edOutputDir", elsewhere);
  EXPECT_EQ(RegReadString(kRoot, keyPath_, "edOutputDir"), elsewhere);
}

TEST_F(SettingsTest, SwitchingAnOptionOffStoresZeroAndKeepsTheValue) {
  RegWriteBool(kRoot, keyPath_, "CheckBox2", true);
  EXPECT_EQ(Stored("CheckBox2"), RegDwordValue(1));
  RegWriteBool(kRoot, keyPath_, "CheckBox2", false);
  EXPECT_EQ(Stored("CheckBox2"), RegDwordValue(0));
  // A stored 0 must stay distinguishable from a value that was never written, and only this
  // question can tell, since both read as off.
  EXPECT_TRUE(RegValueExists(kRoot, keyPath_, "CheckBox2"));
  EXPECT_FALSE(RegReadBool(kRoot, keyPath_, "CheckBox2"));
}

TEST_F(SettingsTest, ANumberIsStoredAsFourBytesAndReadBackWithItsSign) {
  // -1 is stored as 0xFFFFFFFF and must come back as -1, while 1 << 30 is a large number whose
  // sign bit is still clear.
  for (const int number : {2, 0, -1, 1 << 30}) {
    RegWriteInteger(kRoot, keyPath_, "FilesAtOnce", number);
    EXPECT_EQ(Stored("FilesAtOnce"), RegDwordValue(static_cast<std::uint32_t>(number)));
    EXPECT_EQ(RegReadInteger(kRoot, keyPath_, "FilesAtOnce"), number);
  }
}

TEST_F(SettingsTest, AWriteReplacesAValueOfAnotherType) {
  // Reading this text as a boolean would raise an error, so the write must replace it without
  // first reading it as one.
  Store("CheckBox1", RegSzValue("ABCD"));
  RegWriteBool(kRoot, keyPath_, "CheckBox1", true);
  EXPECT_TRUE(RegReadBool(kRoot, keyPath_, "CheckBox1"));
  RegWriteString(kRoot, keyPath_, "CheckBox1", "on");
  EXPECT_EQ(Stored("CheckBox1"), RegSzValue("on"));
}

TEST_F(SettingsTest, AKeyThatCannotBeOpenedGivesDefaultsAndStoresNothingSilently) {
  // No registry key name may be this long.
  const std::string unopenable = keyPath_ + std::string(300, 'k') + "\\";
  EXPECT_FALSE(settings::OpenCurrentUserKey(unopenable));
  EXPECT_NO_THROW(RegWriteBool(kRoot, unopenable, "CheckBox1", true));
  EXPECT_NO_THROW(RegWriteString(kRoot, unopenable, "edOutputDir", "C:\\Videos\\"));
  EXPECT_NO_THROW(RegWriteInteger(kRoot, unopenable, "FilesAtOnce", 2));
  EXPECT_FALSE(RegValueExists(kRoot, unopenable, "CheckBox1"));
  EXPECT_FALSE(RegReadBool(kRoot, unopenable, "CheckBox1"));
  EXPECT_EQ(RegReadInteger(kRoot, unopenable, "FilesAtOnce"), 0);
  EXPECT_EQ(RegReadString(kRoot, unopenable, "edOutputDir"), "");
}

// A store kept in one file has to be read, changed and written back as a whole. If two writers
// could overlap in that, the later one would drop what the other had just added; the names differ,
// so each loss shows as a missing value.
TEST_F(SettingsTest, TwoWritersAtOnceLoseNeitherValue) {
  constexpr int kWrites = 25;
  const auto writeAll = [&](const std::string& writer) {
    // An exception that leaves a thread's function ends the whole program, so it is turned into a
    // test failure here.
    try {
      for (int index = 0; index < kWrites; ++index) {
        RegWriteString(kRoot, keyPath_, writer + std::to_string(index), writer);
      }
    } catch (const RegistryError& error) {
      ADD_FAILURE() << writer << ": " << error.what();
    }
  };
  std::thread first(writeAll, "First");
  std::thread second(writeAll, "Second");
  // Both threads must end before the check, and before the lambda goes out of scope with the
  // locals it refers to.
  first.join();
  second.join();
  for (int index = 0; index < kWrites; ++index) {
    EXPECT_EQ(RegReadString(kRoot, keyPath_, "First" + std::to_string(index)), "First");
    EXPECT_EQ(RegReadString(kRoot, keyPath_, "Second" + std::to_string(index)), "Second");
  }
}

// The stored preferences under the test's own key.
class TestKeyPreferences : public Preferences {
 public:
  explicit TestKeyPreferences(std::string keyPath) : keyPath_(std::move(keyPath)) {}
  // This and the next method send the lookups to the test's key. Anything else in Preferences
  // still goes where the base class sends it.
  bool ValueExists(const std::string& name) override {
    return RegValueExists(kRoot, keyPath_, name);
  }
  int ReadInteger(const std::string& name) override {
    return RegReadInteger(kRoot, keyPath_, name);
  }

 private:
  std::string keyPath_;
};

// Leaves its own numbers where the next call's frame will be.
[[gnu::noinline]] void LeaveOnTheStack(unsigned char value) {
  // Volatile keeps the writes, which the optimiser could otherwise drop because nobody reads the
  // array.
  volatile unsigned char bytes[4096];
  for (volatile unsigned char& byte : bytes) byte = value;
}

// The optimised build, as the programs are built: an answer assembled on the way to the read's
// exception once came out as whatever lay on the stack (2, on a machine of two processors).
TEST_F(SettingsTest, AFilesAtOnceThatCannotBeReadIsOneFileAtATimeEveryTime) {
  TestKeyPreferences store(keyPath_);
  // Both values hold a plausible number under a wrong type, so an answer of 2 or 5 would show that
  // the type was ignored.
  for (const RegistryValue& stored : {RegSzValue("2"), Raw(kRegBinary, {5, 0})}) {
    Store("FilesAtOnce", stored);
    for (int run = 0; run < 200; ++run) {
      // Each run leaves another pattern, for instance 0x02020202 when run 2 is read back as an
      // int. None of the patterns makes an int of 1, so a leftover cannot pass for the right
      // answer.
      LeaveOnTheStack(static_cast<unsigned char>(run));
      ASSERT_EQ(FilesAtOnceForBatch(store), 1) << "run " << run;
    }
  }
}

}  // namespace
}  // namespace tb::settings
