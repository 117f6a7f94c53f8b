// tesselbrook-cli writing onto what the consoles read: a FAT32 drive, which ignores letter case and
// holds at most 4 GB a file, and a folder where something other than a file stands at an
// output's name.

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "tests/cli/cli_fixture.h"

namespace tb {
namespace {

std::filesystem::path FirstExisting(std::initializer_list<const char*> candidates) {
  for (const char* candidate : candidates) {
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return {};
}

bool Mounted(const std::filesystem::path& folder) {
  std::ifstream table("/proc/self/mountinfo");
  std::stringstream text;
  text << table.rdbuf();
  return text.str().find(" " + folder.string() + " ") != std::string::npos;
}

TEST_F(CliTest, APipeStandingAtAnOutputsNameIsNeitherWrittenNorReplaced) {
  ASSERT_EQ(::mkfifo(Output("a").c_str(), 0600), 0);
  encoder_.Script(test::SuccessfulScript());
  const std::string a = encoder_.Source("a.avi");
  EXPECT_EQ(Cli({"--output", Outputs(), a}).output, ConvertedLine(a, Output("a (2)")));
  struct stat info {};
  ASSERT_EQ(::lstat(Output("a").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(std::filesystem::exists(Output("a (2)")));
}

// A FAT32 image mounted with the FUSE driver, as a USB stick or a memory card is.
class FatDriveTest : public CliTest {
 protected:
  void SetUp() override {
    const std::filesystem::path format = FirstExisting({"/usr/sbin/mkfs.vfat", "/sbin/mkfs.vfat"});
    const std::filesystem::path driver = FirstExisting({"/usr/bin/fusefat"});
    unmount_ = FirstExisting({"/usr/bin/fusermount", "/bin/fusermount", "/usr/bin/fusermount3"});
    if (format.empty() || driver.empty() || unmount_.empty() ||
        ::access("/dev/fuse", R_OK | W_OK)) {
      GTEST_SKIP() << "no FUSE, fusefat or mkfs.vfat here";
    }
    const std::filesystem::path image = encoder_.Sources() / "fat32.img";
    std::ofstream(image).close();
    std::filesystem::resize_file(image, 40 * 1024 * 1024);
    drive_ = encoder_.Sources() / "drive";
    std::filesystem::create_directories(drive_);
    ASSERT_EQ(test::RunTool(format, {"-F", "32", PathToUtf8(image)}).exitCode, 0);
    // -s: single-threaded, as the driver deadlocks otherwise.
    if (test::RunTool(driver, {"-s", "-o", "rw+", PathToUtf8(image), PathToUtf8(drive_)})
                .exitCode != 0 ||
        !Mounted(drive_)) {
      GTEST_SKIP() << "this machine cannot mount a FUSE file system";
    }
  }
  void TearDown() override {
    if (!drive_.empty() && Mounted(drive_)) test::RunTool(unmount_, {"-u", PathToUtf8(drive_)});
  }

  std::filesystem::path drive_;
  std::filesystem::path unmount_;
};

TEST_F(FatDriveTest, NamesThatDifferInLetterCaseOnlyGetFilesOfTheirOwnAndAListedSourceStays) {
  std::filesystem::create_directories(encoder_.Sources() / "one");
  std::filesystem::create_directories(encoder_.Sources() / "two");
  const std::string upper = encoder_.Source("one/Holiday.avi");
  const std::string lower = encoder_.Source("two/holiday.avi");
  const std::string a = encoder_.Source("a.avi");
  const std::filesystem::path listed = drive_ / "converted-a.mp4";
  test::WriteFile(listed, "a video of its own");
  encoder_.Script(test::SuccessfulScript());
  const std::string drive = PathToUtf8(drive_);
  EXPECT_EQ(Cli({"--output", drive, upper, lower, PathToUtf8(listed), a}).output,
            ConvertedLine(upper, drive_ / "Converted-Holiday.mp4") +
                ConvertedLine(lower, drive_ / "Converted-holiday (2).mp4") +
                ConvertedLine(PathToUtf8(listed), drive_ / "Converted-converted-a.mp4") +
                ConvertedLine(a, drive_ / "Converted-a (2).mp4"));
  EXPECT_EQ(test::ReadFile(listed), "a video of its own");
  for (const char* name : {"Converted-Holiday.mp4", "Converted-holiday (2).mp4",
                           "Converted-a (2).mp4", "Converted-converted-a.mp4"}) {
    EXPECT_EQ(std::filesystem::file_size(drive_ / name), 6000u) << name;
  }
  // Again: the finished files replace the earlier ones, which the driver cannot overwrite in
  // place.
  EXPECT_EQ(Cli({"--output", drive, a}).output, ConvertedLine(a, drive_ / "Converted-a.mp4"));
}

TEST_F(FatDriveTest, AFilmThatCannotFitEndsAtOnceWithTheReason) {
  EXPECT_EQ(platform::LargestFileIn(drive_), 4294967295u);
  encoder_.Script(
      "say   Duration: 02:00:00.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\nhang\n");
  const std::string film = encoder_.Source("film.avi");
  const CliResult result = Cli({"--preset", "0", "--output", PathToUtf8(drive_), film});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.output.starts_with(
      film + "\tError: Too large for this drive (at most 4 GB per file)\n"))
      << result.output;
  EXPECT_EQ(encoder_.RunningEncoders(), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive_),
                          std::filesystem::directory_iterator()),
            0);
}

}  // namespace
}  // namespace tb
