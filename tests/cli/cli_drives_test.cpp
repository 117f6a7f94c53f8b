// tesselbrook-cli writing onto what the consoles read: a FAT32 drive, which ignores letter case and
// holds at most 4 GB a file, and a folder where something other than a file stands at an
// output's name.

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/fat_image.h"

namespace tb {
namespace {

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
    fat_.emplace(encoder_.Sources(), 40 * 1024 * 1024);
    if (fat_->Drive().empty()) GTEST_SKIP() << fat_->WhyNot();
    drive_ = fat_->Drive();
  }
  void TearDown() override { fat_.reset(); }

  std::optional<test::FatImage> fat_;
  std::filesystem::path drive_;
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

TEST_F(FatDriveTest, AFilmTooLongForTheDriveIsFittedOrEndsAtOnceWithTheReason) {
  EXPECT_EQ(platform::LargestFileIn(drive_), 4294967295u);
  // Two hours fit at a lower rate, which the film's report names.
  encoder_.Script("say   Duration: 02:00:00.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\n");
  const std::string film = encoder_.Source("film.avi");
  CliResult result = Cli({"--preset", "0", "--output", PathToUtf8(drive_), film});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find("  Fitted to the drive: 4.2 Mbit/s\n"), std::string::npos)
      << result.output;
  std::filesystem::remove(drive_ / "Converted-film.mp4");
  // Four hours would need less than the preset's lowest rate: refused before any encoder starts.
  encoder_.Script("say   Duration: 04:00:00.00, start: 0.000000, bitrate: 900 kb/s\nhang\n");
  result = Cli({"--preset", "0", "--output", PathToUtf8(drive_), film});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.output.starts_with(
      film + "\tError: Too large for this drive (at most 4 GB per file)\n"))
      << result.output;
  EXPECT_NE(result.output.find("its picture would get 2.0 Mbit/s, less than the 3.0 Mbit/s"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(encoder_.RunningEncoders(), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive_),
                          std::filesystem::directory_iterator()),
            0);
}

}  // namespace
}  // namespace tb
