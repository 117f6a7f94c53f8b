#include <gtest/gtest.h>

#include <system_error>

#include "platform/file_names.h"
#include "platform/file_systems.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/waiting.h"
#include "tests/support/processes.h"
#include "tests/support/stand_in_encoder.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

constexpr const char* kNoLinks = "this system's library cannot create links";

// Failure comes back as false rather than as an exception, so that a caller can skip its test
// where links cannot be made.
bool CreatedLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code unsupported;
  std::filesystem::create_symlink(target, link, unsupported);
  return !unsupported;
}

// Whether the permission bits can tell an owner-only file from others (on Windows they only
// reflect the read-only attribute).
bool PermissionsShowOwnerOnly(const std::filesystem::path& folder) {
  // The probe stays behind under a fixed name, so the folder passed in should be one whose
  // contents the test does not count.
  const std::filesystem::path probe = folder / "probe";
  WriteFile(probe, "");
  // This replaces all the bits, so the answer does not depend on the umask the file was created
  // under.
  std::filesystem::permissions(
      probe, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // With POSIX bits, 0600 masked with 077 leaves nothing and the result is true. Where the system
  // reports read bits for everybody, something remains and it is false.
  return (std::filesystem::status(probe).permissions() &
          (std::filesystem::perms::group_all | std::filesystem::perms::others_all)) ==
         std::filesystem::perms::none;
}

TEST(ExtractFileBaseName, DropsTheExtensionFromTheLastDot) {
  EXPECT_EQ(ExtractFileBaseName("/videos/a.b.avi"), "a.b");
  EXPECT_EQ(ExtractFileBaseName("/videos/clip"), "clip");
  // A leading dot counts as the start of an extension here, unlike in
  // std::filesystem::path::stem(), which would give ".avi".
  EXPECT_EQ(ExtractFileBaseName("/videos/.avi"), "");
  // The last dot of the whole path is in the folder's name; only a dot in the last component may
  // cut.
  EXPECT_EQ(ExtractFileBaseName("/my.folder/clip"), "clip");
  EXPECT_EQ(ExtractFileBaseName(Utf8ToPath("/v/Grüße – 映画.mkv")), "Grüße – 映画");
}

TEST(FileRoutines, SizeIsMinusOneForNothingAndZeroForAFolder) {
  TempFolder folder;
  WriteFile(folder / "five", "12345");
  EXPECT_EQ(platform::FileSizeOf(folder / "five"), 5);
  EXPECT_EQ(platform::FileSizeOf(folder / "missing"), -1);
  // A folder gives 0 as an empty file would, so the size alone cannot tell them apart; FileExists,
  // false for a folder, can.
  EXPECT_EQ(platform::FileSizeOf(folder.Path()), 0);
  EXPECT_TRUE(platform::FileExists(folder / "five"));
  EXPECT_FALSE(platform::FileExists(folder.Path()));
  EXPECT_TRUE(platform::DirectoryExists(folder.Path()));
}

TEST(FileRoutines, ForcedDeletionRemovesAReadOnlyFileAndIgnoresFailures) {
  TempFolder folder;
  WriteFile(folder / "locked", "x");
  // On Windows this sets the read-only attribute, which makes a plain deletion fail; on POSIX the
  // folder's permissions decide.
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read);
  platform::DeleteFileForced(folder / "locked");
  EXPECT_FALSE(std::filesystem::exists(folder / "locked"));
  platform::DeleteFileForced(folder / "missing");
  // The folder is empty by now, so std::filesystem::remove would take it away. The forced deletion
  // must leave even an empty folder standing, and must not throw.
  platform::DeleteFileForced(folder.Path());
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
}

TEST(FileRoutines, ReadsFromAnOffsetAndNeverThroughALink) {
  TempFolder folder;
  WriteFile(folder / "log", "Duration: 00:00:01.00");
  EXPECT_EQ(platform::ReadFileBytes(folder / "log", 0), "Duration: 00:00:01.00");
  // "Duration: " is 10 bytes long, so offset 10 starts exactly at the time.
  EXPECT_EQ(platform::ReadFileBytes(folder / "log", 10), "00:00:01.00");
  // The file has 21 bytes. An offset past its end gives an empty text, as a missing file does, and
  // not an error.
  EXPECT_EQ(platform::ReadFileBytes(folder / "log", 99), "");
  EXPECT_EQ(platform::ReadFileBytes(folder / "missing", 0), "");
}

TEST(FileRoutines, NeverReadsThroughALink) {
  TempFolder folder;
  WriteFile(folder / "log", "Duration: 00:00:01.00");
  if (!CreatedLink(folder / "log", folder / "link")) GTEST_SKIP() << kNoLinks;
  // A link is reported by an exception, which keeps it distinct from a missing file, read as
  // empty.
  EXPECT_THROW(platform::ReadFileBytes(folder / "link", 0), std::system_error);
}

TEST(StartProcess, GivesEveryArgumentToTheProgramWhole) {
  test::StandInEncoder encoder;
  encoder.Script("arguments received.bin\n");
  // The entries break in different ways if quoting goes wrong: the empty one would vanish, "*.avi"
  // could be expanded, and "my videos\" needs quotes on Windows, whose closing one its backslash
  // would escape, while "trailing\" needs none.
  const std::vector<std::string> arguments = {"plain",
                                              "with blank",
                                              "quote \" inside",
                                              "$HOME `id` $(id)",
                                              "a;b&c|d>e<f",
                                              "%PATH%",
                                              "trailing\\",
                                              "my videos\\",
                                              "slashes \\\\\" before a quote",
                                              "^caret ^& 100% & more",
                                              "Grüße 映画",
                                              "",
                                              "-i",
                                              "*.avi",
                                              "new\nline"};
  platform::ProcessLaunch launch{encoder.EncoderProgram(), arguments, encoder.EncoderFolder(),
                                 encoder.LogFile()};
  auto child = platform::StartProcess(launch);
  ASSERT_TRUE(child);
  while (platform::IsProcessRunning(*child)) test::SleepMilliseconds(5);
  platform::ReleaseProcess(*child);

  std::string expected;
  // No argument can contain a NUL, so it marks the boundaries without doubt; the empty argument
  // shows as two NULs in a row. It must be added as a char, since the literal "\0" would append
  // nothing.
  for (const std::string& argument : arguments) expected += argument + '\0';
  EXPECT_EQ(ReadFile(encoder.EncoderFolder() / "received.bin"), expected);
}

TEST(StartProcess, RefusesALogPathThatIsALinkAndLeavesItsTargetAlone) {
  test::StandInEncoder encoder;
  TempFolder elsewhere;
  WriteFile(elsewhere / "precious", "keep me");
  // The link stands exactly where the log would be created, so opening that path without care
  // would write into "precious".
  if (!CreatedLink(elsewhere / "precious", encoder.LogFile())) GTEST_SKIP() << kNoLinks;
  platform::ProcessLaunch launch{
      encoder.EncoderProgram(), {}, encoder.EncoderFolder(), encoder.LogFile()};
  EXPECT_FALSE(platform::StartProcess(launch));
  EXPECT_EQ(ReadFile(elsewhere / "precious"), "keep me");
}

TEST(StartProcess, CreatesTheLogReadableByItsOwnerOnly) {
  test::StandInEncoder encoder;
  if (!PermissionsShowOwnerOnly(encoder.Sources())) {
    GTEST_SKIP() << "this system's file permissions do not show who may read a file";
  }
  platform::ProcessLaunch launch{
      encoder.EncoderProgram(), {}, encoder.EncoderFolder(), encoder.LogFile()};
  auto child = platform::StartProcess(launch);
  ASSERT_TRUE(child);
  while (platform::IsProcessRunning(*child)) test::SleepMilliseconds(5);
  const auto permissions = std::filesystem::status(encoder.LogFile()).permissions();
  // The mask covers reading, writing and entering for group and others, so a single stray bit
  // among them fails the test.
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST(StopProcess, EndsTheChildAndWhatItStartedButNoOtherProcess) {
  test::StandInEncoder encoder;
  // Both copies started below read this one script, so each starts a helper and then keeps running
  // until it is stopped.
  encoder.Script("child\nhang\n");
  auto stopped = platform::StartProcess(
      {encoder.EncoderProgram(), {}, encoder.EncoderFolder(), encoder.LogFile()});
  // The second copy gets a log of its own, so that the two do not share one file.
  auto other = platform::StartProcess(
      {encoder.EncoderProgram(), {}, encoder.EncoderFolder(), encoder.Sources() / "other.txt"});
  ASSERT_TRUE(stopped && other);
  // Each copy and the helper it started.
  ASSERT_TRUE(test::Eventually([&] { return encoder.RunningEncoders() == 4; }));

  platform::StopProcess(*stopped);
  EXPECT_TRUE(test::Eventually([&] { return !platform::IsProcessRunning(*stopped); }));
  // Of the four, the stopped copy and its helper go, which leaves the other copy and its helper.
  // The count is polled because processes do not vanish at the instant they are stopped.
  EXPECT_TRUE(test::Eventually([&] { return encoder.RunningEncoders() == 2; }));
  EXPECT_TRUE(platform::IsProcessRunning(*other));

  platform::StopProcess(*other);
  EXPECT_TRUE(test::Eventually([&] { return encoder.RunningEncoders() == 0; }));
  // Stopping does not replace releasing: both are released here, after the last question about
  // them.
  platform::ReleaseProcess(*stopped);
  platform::ReleaseProcess(*other);
}

TEST(StartProcess, TellsAnExitCodeAndACrashApart) {
  test::StandInEncoder encoder;
  struct Case {
    const char* script;
    int exitCode;
    bool abnormal;
  };
  // The -1 of the crash case is a filler that is not compared, since a crashed process has no exit
  // code of its own to check.
  for (const Case& c :
       {Case{"exit 0\n", 0, false}, Case{"exit 3\n", 3, false}, Case{"crash\n", -1, true}}) {
    SCOPED_TRACE(c.script);
    encoder.Script(c.script);
    // Removes the log of the round before, so that each case starts without one.
    platform::DeleteFileForced(encoder.LogFile());
    auto child = platform::StartProcess(
        {encoder.EncoderProgram(), {}, encoder.EncoderFolder(), encoder.LogFile()});
    ASSERT_TRUE(child);
    ASSERT_TRUE(test::Eventually([&] { return !platform::IsProcessRunning(*child); }));
    EXPECT_EQ(child->endedAbnormally, c.abnormal);
    if (!c.abnormal) {
      EXPECT_EQ(child->exitCode, c.exitCode);
    }
    platform::ReleaseProcess(*child);
  }
}

TEST(WaitForHandles, WakesWhenTheChildEndsOrItsLogIsWritten) {
  test::StandInEncoder encoder;
  // A line once the test watches the log; the end once the test has looked.
  encoder.Script("await watched\nsay hello\nawait looked\n");
  auto child = platform::StartProcess(
      {encoder.EncoderProgram(), {}, encoder.EncoderFolder(), encoder.LogFile()});
  ASSERT_TRUE(child);
  // The watch must exist before "watched" is released. Otherwise the child could write its line
  // first and the wait would miss it.
  platform::FileWatch watch(encoder.LogFile());
  encoder.Release("watched");
  // Without a handle to wait on, these checks are left out and the polling at the end still covers
  // the child's end.
  if (watch.Handle() != platform::kNoWaitHandle) {
    EXPECT_TRUE(platform::WaitForHandles({watch.Handle()}, 60000));
    EXPECT_EQ(ReadFile(encoder.LogFile()), "hello\n");
    watch.Clear();
    // After Clear the old signal must be gone. No new one can arrive, because the child is held
    // until "looked" is released, so a wait of 0 has to report nothing.
    EXPECT_FALSE(platform::WaitForHandles({watch.Handle()}, 0));
  }
  // Released outside the condition above, because the child waits for it on systems without a
  // watch handle too.
  encoder.Release("looked");
  if (child->handle != platform::kNoWaitHandle) {
    EXPECT_TRUE(platform::WaitForHandles({child->handle}, 60000));
    EXPECT_FALSE(platform::IsProcessRunning(*child));
  }
  EXPECT_TRUE(test::Eventually([&] { return !platform::IsProcessRunning(*child); }));
  platform::ReleaseProcess(*child);
}

TEST(FileIdentity, IsTheSameForEverySpellingOfOneFileAndOnlyForIt) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "real" / "sub");
  WriteFile(folder / "real" / "v.mkv", "one");
  // A second v.mkv in the outer folder is the trap for the link check below: shortening "link/.."
  // as text would find this file instead.
  WriteFile(folder / "v.mkv", "another");
  const auto identity = platform::IdentityOf(folder / "real" / "v.mkv");
  ASSERT_TRUE(identity);
  EXPECT_EQ(platform::IdentityOf(folder / "real" / "sub" / ".." / "v.mkv"), identity);
  EXPECT_NE(platform::IdentityOf(folder / "v.mkv"), identity);
  EXPECT_FALSE(platform::IdentityOf(folder / "missing.mkv"));
  if (CreatedLink(folder / "real" / "sub", folder / "link")) {
    // The system resolves "link/.." through the link, to "real": no text rule may shorten it.
    EXPECT_EQ(platform::IdentityOf(folder / "link" / ".." / "v.mkv"), identity);
    // One link could be made already, so a failure here is an error and no reason to skip.
    EXPECT_TRUE(CreatedLink(folder / "real" / "v.mkv", folder / "v-link.mkv"));
    EXPECT_EQ(platform::IdentityOf(folder / "v-link.mkv"), identity);
  }
}

TEST(IsRegularFile, HoldsOnlyForAFileOfData) {
  TempFolder folder;
  WriteFile(folder / "v.mkv", "data");
  EXPECT_TRUE(platform::IsRegularFile(folder / "v.mkv"));
  EXPECT_FALSE(platform::IsRegularFile(folder.Path()));
  EXPECT_FALSE(platform::IsRegularFile(folder / "missing.mkv"));
}

TEST(CreatePrivateFolder, MakesANewFolderEachTimeThatOnlyItsOwnerMayEnter) {
  TempFolder parent;
  const std::filesystem::path first = platform::CreatePrivateFolder(parent.Path(), "tb-");
  // The same prefix in the same parent must still give a different folder, so the name needs a
  // part that changes.
  const std::filesystem::path second = platform::CreatePrivateFolder(parent.Path(), "tb-");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), parent.Path());
  EXPECT_TRUE(first.filename().string().starts_with("tb-"));
  EXPECT_TRUE(std::filesystem::is_empty(first));
  if (PermissionsShowOwnerOnly(parent.Path())) {
    EXPECT_EQ(std::filesystem::status(first).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
  }
  // Failure is told by an empty path; the missing parent is not created.
  EXPECT_TRUE(platform::CreatePrivateFolder(parent / "missing", "tb-").empty());
}

TEST(HeldFile, OnlyAFileThatNobodyHoldsCountsAsAbandoned) {
  TempFolder folder;
  auto held = platform::CreateHeldFile(folder / "held.part");
  // Never over what stands there already.
  EXPECT_THROW(platform::CreateHeldFile(folder / "held.part"), std::system_error);
  // The hold counts even against the process that has it.
  EXPECT_FALSE(platform::RemoveIfAbandoned(folder / "held.part"));
  EXPECT_TRUE(std::filesystem::exists(folder / "held.part"));
  // Ends the hold but leaves the file in place, as after a program that did not clean up.
  held.reset();
  EXPECT_TRUE(platform::RemoveIfAbandoned(folder / "held.part"));
  EXPECT_FALSE(std::filesystem::exists(folder / "held.part"));

  // Renamed over an older file in one step, still held until then.
  WriteFile(folder / "older", "older");
  held = platform::CreateHeldFile(folder / "new.part");
  // The hold does not keep the file from being written through its name.
  WriteFile(folder / "new.part", "new");
  held->MoveTo(folder / "older");
  EXPECT_EQ(ReadFile(folder / "older"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder / "new.part"));

  if (!CreatedLink(folder / "older", folder / "link.part")) GTEST_SKIP() << kNoLinks;
  EXPECT_THROW(platform::CreateHeldFile(folder / "link.part"), std::system_error);
  EXPECT_FALSE(platform::RemoveIfAbandoned(folder / "link.part"));
  // Neither refused call may have touched the file behind the link.
  EXPECT_EQ(ReadFile(folder / "older"), "new");
}

TEST(FileSystems, AMountTableTellsTheDevicesTypeAndFatHoldsAtMostFourGigabytes) {
  // Lines in the form of Linux's mountinfo: the third field is the device's major:minor. The type
  // follows the lone "-", after none, one or two optional fields here, so it cannot be found by
  // counting from the left.
  const std::string table =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "45 27 0:40 / /media/usb\\040stick rw,nosuid - fuse.fusefat fusefat rw,user_id=0\n"
      "46 27 8:17 / /media/card rw master:2 shared:3 - vfat /dev/sdb1 rw,fmask=0022\n"
      "47 27 8:33 / /media/big rw - exfat /dev/sdc1 rw\n";
  EXPECT_EQ(MountedFileSystemType(table, 8, 1), "ext4");
  EXPECT_EQ(MountedFileSystemType(table, 0, 40), "fuse.fusefat");
  EXPECT_EQ(MountedFileSystemType(table, 8, 17), "vfat");
  // No line has device 8:2. The empty type that results then means no known limit in
  // LargestFileOf, as the last loop shows.
  EXPECT_EQ(MountedFileSystemType(table, 8, 2), "");
  for (const char* fat : {"vfat", "msdos", "fuse.fusefat", "FAT32", "FAT"}) {
    // 4294967295 is 2^32 - 1, one byte less than 4 GiB.
    EXPECT_EQ(LargestFileOf(fat), 4294967295u) << fat;
  }
  // "exfat" and "fuse.exfat" contain "fat" but have no such limit, so a search for that part of
  // the name would be wrong.
  for (const char* other : {"ext4", "exfat", "fuse.exfat", "fuseblk", "NTFS", "exFAT", ""}) {
    EXPECT_EQ(LargestFileOf(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace tb
