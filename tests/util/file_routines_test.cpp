#include <gtest/gtest.h>

#include <system_error>

#include "tests/support/stand_in_encoder.h"
#include "tests/support/temp_folder.h"
#include "util/file_names.h"
#include "util/kill_processes_by_path.h"
#include "util/platform.h"

namespace tb {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Reason shown when a test is skipped because CreatedLink returned false.
constexpr const char* kNoLinks = "this system's library cannot create links";

// Uses the overload that reports through an error code, so a system that refuses links leads to a
// skip instead of an exception. Any failure counts, including a link path that already exists.
bool CreatedLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code unsupported;
  std::filesystem::create_symlink(target, link, unsupported);
  return !unsupported;
}

// Whether the permission bits can tell an owner-only file from others (on Windows they only
// reflect the read-only attribute).
bool PermissionsShowOwnerOnly(const std::filesystem::path& folder) {
  // Sets a probe file to owner read and write, then reads the bits back. Where the system keeps
  // them, no group or other bit is left and the result is true. The probe stays in the folder.
  const std::filesystem::path probe = folder / "probe";
  WriteFile(probe, "");
  std::filesystem::permissions(
      probe, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return (std::filesystem::status(probe).permissions() &
          (std::filesystem::perms::group_all | std::filesystem::perms::others_all)) ==
         std::filesystem::perms::none;
}

TEST(ExtractFileBaseName, DropsTheExtensionFromTheLastDot) {
  EXPECT_EQ(ExtractFileBaseName("/videos/a.b.avi"), "a.b");
  EXPECT_EQ(ExtractFileBaseName("/videos/clip"), "clip");
  // The last dot is the first character here, so the whole name counts as extension.
  // std::filesystem's stem() would give ".avi" instead.
  EXPECT_EQ(ExtractFileBaseName("/videos/.avi"), "");
  // A dot in a folder's name must not be taken for the start of an extension.
  EXPECT_EQ(ExtractFileBaseName("/my.folder/clip"), "clip");
  EXPECT_EQ(ExtractFileBaseName(Utf8ToPath("/v/Grüße – 映画.mkv")), "Grüße – 映画");
}

TEST(FileRoutines, SizeIsMinusOneForNothingAndZeroForAFolder) {
  TempFolder folder;
  WriteFile(folder / "five", "12345");
  EXPECT_EQ(platform::FileSizeOf(folder / "five"), 5);
  // The -1 keeps a missing file apart from an empty one, whose size is 0.
  EXPECT_EQ(platform::FileSizeOf(folder / "missing"), -1);
  EXPECT_EQ(platform::FileSizeOf(folder.Path()), 0);
  EXPECT_TRUE(platform::FileExists(folder / "five"));
  EXPECT_FALSE(platform::FileExists(folder.Path()));
  EXPECT_TRUE(platform::DirectoryExists(folder.Path()));
}

TEST(FileRoutines, ForcedDeletionRemovesAReadOnlyFileAndIgnoresFailures) {
  TempFolder folder;
  WriteFile(folder / "locked", "x");
  // Windows refuses a plain delete of a read-only file, so this attribute is what the forced
  // deletion has to overcome.
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read);
  platform::DeleteFileForced(folder / "locked");
  EXPECT_FALSE(std::filesystem::exists(folder / "locked"));
  platform::DeleteFileForced(folder / "missing");
  // The folder is empty by now, so a routine that also removed folders would succeed and be caught
  // by the next check. An exception from either of these calls would fail the test as well.
  platform::DeleteFileForced(folder.Path());
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
}

TEST(FileRoutines, ReadsFromAnOffsetAndNeverThroughALink) {
  TempFolder folder;
  WriteFile(folder / "log", "Duration: 00:00:01.00");
  EXPECT_EQ(platform::ReadFileBytes(folder / "log", 0), "Duration: 00:00:01.00");
  // "Duration: " is 10 bytes long, so offset 10 starts at the time. The text has 21 bytes, and
  // offset 99 beyond its end gives an empty result, not an error.
  EXPECT_EQ(platform::ReadFileBytes(folder / "log", 10), "00:00:01.00");
  EXPECT_EQ(platform::ReadFileBytes(folder / "log", 99), "");
  EXPECT_EQ(platform::ReadFileBytes(folder / "missing", 0), "");
}

TEST(FileRoutines, NeverReadsThroughALink) {
  TempFolder folder;
  WriteFile(folder / "log", "Duration: 00:00:01.00");
  if (!CreatedLink(folder / "log", folder / "link")) GTEST_SKIP() << kNoLinks;
  // A link throws, unlike a missing file, which reads as empty, so a caller can tell the two
  // apart.
  EXPECT_THROW(platform::ReadFileBytes(folder / "link", 0), std::system_error);
}

TEST(StartProcess, GivesEveryArgumentToTheProgramWhole) {
  test::StandInEncoder encoder;
  encoder.Script("arguments received.bin\n");
  // Each entry is something that a shell or a quoting step could alter: variables, command
  // substitution, wildcards, carets, an empty argument, a line break. "my videos\" combines a
  // blank with a final backslash: quoted for a Windows command line, that backslash must be
  // doubled or it would escape the closing quote.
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
  while (platform::IsProcessRunning(*child)) platform::SleepMilliseconds(5);
  // Released after the loop has seen the process end, when the file it writes is complete.
  platform::ReleaseProcess(*child);

  std::string expected;
  // Appends the character '\0', since a "\0" literal would add nothing. With an end mark after
  // each argument, the empty one still shows up as a lone zero byte, and the line break inside the
  // last one cannot be mistaken for a separator.
  for (const std::string& argument : arguments) expected += argument + '\0';
  EXPECT_EQ(ReadFile(encoder.EncoderFolder() / "received.bin"), expected);
}

TEST(StartProcess, RefusesALogPathThatIsALinkAndLeavesItsTargetAlone) {
  test::StandInEncoder encoder;
  TempFolder elsewhere;
  WriteFile(elsewhere / "precious", "keep me");
  if (!CreatedLink(elsewhere / "precious", encoder.LogFile())) GTEST_SKIP() << kNoLinks;
  platform::ProcessLaunch launch{
      encoder.EncoderProgram(), {}, encoder.EncoderFolder(), encoder.LogFile()};
  // The refusal comes back as an empty result, not as an exception. The next check shows that the
  // link's target was not truncated on the way.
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
  while (platform::IsProcessRunning(*child)) platform::SleepMilliseconds(5);
  // Read after the child has ended. Just the group and other bits are compared, so the owner's own
  // bits may be anything.
  const auto permissions = std::filesystem::status(encoder.LogFile()).permissions();
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

// A process table of the test's own making: nothing real is ever stopped here.
class FakeProcessTable : public System {
 public:
  std::vector<platform::ProcessEntry> processes;
  // Ids in the order of the calls. The process list itself is not changed by a termination, so a
  // second search meets the same entries again.
  std::vector<std::uint32_t> terminated;
  std::vector<platform::ProcessEntry> ListProcesses() override { return processes; }
  bool TerminateProcessById(std::uint32_t id) override {
    terminated.push_back(id);
    return true;
  }
};

TEST(KillProcessesByPath, MatchesThePathIgnoringOnlyTheCaseOfAsciiLetters) {
  FakeProcessTable table;
  // The first search takes 11 by its exact path and 12 because ASCII case is ignored, but not 13,
  // whose name merely begins the same, nor 14 with its empty path. The second takes 16 and leaves
  // 15, as Ä and ä are not ASCII letters and count as different.
  table.processes = {{11, "/opt/tb/ffmpeg/ffmpeg"},
                     {12, "/OPT/TB/FFMPEG/FFMPEG"},
                     {13, "/opt/tb/ffmpeg/ffmpeg2"},
                     {14, ""},
                     {15, Utf8ToPath("/opt/tb/ÄRGER/ffmpeg")},
                     {16, Utf8ToPath("/opt/tb/ärger/ffmpeg")}};
  KillProcessesByPath(table, "/opt/tb/ffmpeg/ffmpeg");
  KillProcessesByPath(table, Utf8ToPath("/opt/tb/ärger/ffmpeg"));
  EXPECT_EQ(table.terminated, (std::vector<std::uint32_t>{11, 12, 16}));
}

TEST(KillProcessesByPath, PassesAFailedTerminationOn) {
  // The override is private here, yet still reached, because the call goes through the virtual
  // function of the base class.
  class FailingTable : public FakeProcessTable {
    bool TerminateProcessById(std::uint32_t) override {
      throw std::system_error(std::make_error_code(std::errc::operation_not_permitted));
    }
  } table;
  table.processes = {{11, "/opt/tb/ffmpeg/ffmpeg"}};
  EXPECT_THROW(KillProcessesByPath(table, "/opt/tb/ffmpeg/ffmpeg"), std::system_error);
}

}  // namespace
}  // namespace tb
