// tesselbrook-cli writing onto what the consoles read: FAT32 and exFAT drives, which ignore letter
// case, refuse some characters in names and (FAT32) hold at most 4 GB a file; a drive that loses
// its power right after a conversion; and a folder where something other than a file stands at
// an output's name.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/drive_image.h"

namespace tb {
namespace {

using test::DriveImage;
using test::DriveKind;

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

// The consoles' drives: FAT32 and exFAT.
class DriveTest : public CliTest, public ::testing::WithParamInterface<DriveKind> {
 protected:
  void SetUp() override {
    if (const std::string why = drive_.MakeAndMount(); !why.empty()) GTEST_SKIP() << why;
  }

  const std::filesystem::path& Drive() const { return drive_.Folder(); }
  std::string DriveText() const { return PathToUtf8(Drive()); }

 private:
  DriveImage drive_{GetParam(), encoder_.Sources() / "drive.img", encoder_.Sources() / "drive"};
};

INSTANTIATE_TEST_SUITE_P(ConsolesDrives, DriveTest,
                         ::testing::Values(DriveKind::Fat32, DriveKind::ExFat),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(DriveTest, NamesThatDifferInLetterCaseOnlyGetFilesOfTheirOwnAndAListedSourceStays) {
  std::filesystem::create_directories(encoder_.Sources() / "one");
  std::filesystem::create_directories(encoder_.Sources() / "two");
  const std::string upper = encoder_.Source("one/Holiday.avi");
  const std::string lower = encoder_.Source("two/holiday.avi");
  const std::string a = encoder_.Source("a.avi");
  const std::filesystem::path listed = Drive() / "converted-a.mp4";
  test::WriteFile(listed, "a video of its own");
  encoder_.Script(test::SuccessfulScript());
  EXPECT_EQ(Cli({"--output", DriveText(), upper, lower, PathToUtf8(listed), a}).output,
            ConvertedLine(upper, Drive() / "Converted-Holiday.mp4") +
                ConvertedLine(lower, Drive() / "Converted-holiday (2).mp4") +
                ConvertedLine(PathToUtf8(listed), Drive() / "Converted-converted-a.mp4") +
                ConvertedLine(a, Drive() / "Converted-a (2).mp4"));
  EXPECT_EQ(test::ReadFile(listed), "a video of its own");
  for (const char* name : {"Converted-Holiday.mp4", "Converted-holiday (2).mp4",
                           "Converted-a (2).mp4", "Converted-converted-a.mp4"}) {
    EXPECT_EQ(std::filesystem::file_size(Drive() / name), 6000u) << name;
  }
  // Again: the finished files replace the earlier ones, which the driver cannot overwrite in
  // place.
  EXPECT_EQ(Cli({"--output", DriveText(), a}).output,
            ConvertedLine(a, Drive() / "Converted-a.mp4"));
}

TEST_P(DriveTest, NamesThatDifferInLetterCaseInAnyScriptNeverShareAFile) {
  // Each pair is one name to the drive: the second row of each gets a name of its own.
  const char* pairs[][2] = {{"Ένα", "ένα"}, {"Ấm", "ấm"}, {"Ǎb", "ǎb"}, {"Աb", "աb"},
                            {"Ａb", "ａb"}, {"Ⅻ", "ⅻ"},   {"Ɓb", "ɓb"}, {"Ґанок", "ґанок"}};
  std::filesystem::create_directories(encoder_.Sources() / "one");
  std::filesystem::create_directories(encoder_.Sources() / "two");
  std::vector<std::string> arguments{"--output", DriveText()};
  for (const auto& [first, second] : pairs) {
    arguments.push_back(encoder_.Source(std::string("one/") + first + ".avi"));
    arguments.push_back(encoder_.Source(std::string("two/") + second + ".avi"));
  }
  // A listed file that the first row's output would replace, spelt otherwise.
  const std::filesystem::path listed = Drive() / Utf8ToPath("converted-ΈΝΑ.mp4");
  test::WriteFile(listed, "a video of its own");
  if (!std::filesystem::exists(listed)) GTEST_SKIP() << "this driver takes no names beyond ASCII";
  arguments.push_back(PathToUtf8(listed));
  encoder_.Script(test::SuccessfulScript());
  const CliResult result = Cli(arguments);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(test::ReadFile(listed), "a video of its own");
  const auto files = std::distance(std::filesystem::directory_iterator(Drive()),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(files, 2 * std::ssize(pairs) + 2);  // the outputs, the listed file and its output
}

TEST_P(DriveTest, AListedSourceReachedThroughAnotherLetterCaseOfItsFolderStays) {
  std::filesystem::create_directories(Drive() / "o6");
  const std::filesystem::path listed = Drive() / "o6" / "Converted-x.mp4";
  test::WriteFile(listed, "a video of its own");
  const std::filesystem::path link = encoder_.Sources() / "link";
  std::filesystem::create_directory_symlink(Drive() / "O6", link);
  encoder_.Script(test::SuccessfulScript());
  const std::string x = encoder_.Source("x.avi");
  const std::string viaLink = PathToUtf8(link / "Converted-x.mp4");
  const CliResult result = Cli({"--preset", "4", "--output", DriveText() + "/o6", viaLink, x});
  EXPECT_EQ(test::ReadFile(listed), "a video of its own");
  EXPECT_NE(result.output.find(ConvertedLine(x, Drive() / "o6" / "Converted-x (2).mp4")),
            std::string::npos)
      << result.output;
}

TEST_P(DriveTest, NamesTheDrivesRefuseAreMadeOnesTheyTakeBeforeTheConversion) {
  const std::string colon = encoder_.Source("Episode 1: Pilot.avi");
  const std::string question = encoder_.Source("What?.avi");
  // 248 bytes: its output's name would be 258.
  const std::string longName = encoder_.Source(std::string(244, 'l') + ".avi");
  encoder_.Script(test::SuccessfulScript());
  const CliResult result = Cli({"--output", DriveText(), colon, question, longName});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output,
            ConvertedLine(colon, Drive() / "Converted-Episode 1_ Pilot.mp4") +
                ConvertedLine(question, Drive() / "Converted-What_.mp4") +
                ConvertedLine(longName, Drive() / ("Converted-" + std::string(241, 'l') + ".mp4")));
}

// FAT32 alone holds at most 4 GB a file.
class FatDriveTest : public CliTest {
 protected:
  void SetUp() override {
    if (const std::string why = drive_.MakeAndMount(); !why.empty()) GTEST_SKIP() << why;
  }

  DriveImage drive_{DriveKind::Fat32, encoder_.Sources() / "fat32.img",
                    encoder_.Sources() / "drive"};
};

TEST_F(FatDriveTest, AFilmTooLongForTheDriveIsFittedOrEndsAtOnceWithTheReason) {
  const std::filesystem::path& drive = drive_.Folder();
  EXPECT_EQ(platform::LargestFileIn(drive), 4294967295u);
  // Two hours fit at a lower rate, which the film's report names; the fitted film is a whole MP4
  // as long as its source.
  encoder_.Script("say   Duration: 02:00:00.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\n");
  const std::string film = encoder_.Source("film.avi");
  CliResult result = Cli({"--preset", "0", "--output", PathToUtf8(drive), film});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(result.output.starts_with(ConvertedLine(film, drive / "Converted-film.mp4")))
      << result.output;
  EXPECT_NE(result.output.find("  Fitted to the drive: 4.2 Mbit/s\n"), std::string::npos)
      << result.output;
  std::filesystem::remove(drive / "Converted-film.mp4");
  // Four hours would need less than the preset's lowest rate: refused before any encoder starts.
  encoder_.Script("say   Duration: 04:00:00.00, start: 0.000000, bitrate: 900 kb/s\nhang\n");
  result = Cli({"--preset", "0", "--output", PathToUtf8(drive), film});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.output.starts_with(
      film + "\tError: Too large for this drive (at most 4 GB per file)\n"))
      << result.output;
  EXPECT_NE(result.output.find("its picture would get 2.0 Mbit/s, less than the 3.0 Mbit/s"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(encoder_.RunningEncoders(), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(CliTest, AConvertedFileIsOnTheDiskTheMomentItIsConverted) {
  // A copy of the disk taken right after "Converted", before the system has written what it
  // holds back, is what a power cut would leave.
  DriveImage drive(DriveKind::Ext4, encoder_.Sources() / "ext4.img", encoder_.Sources() / "drive");
  if (const std::string why = drive.MakeAndMount(); !why.empty()) GTEST_SKIP() << why;
  encoder_.Script(test::SuccessfulScript(1000000));
  const std::string a = encoder_.Source("a.avi");
  const CliResult result = Cli({"--output", PathToUtf8(drive.Folder()), a});
  std::filesystem::copy_file(encoder_.Sources() / "ext4.img", encoder_.Sources() / "copy.img");
  ASSERT_EQ(result.output, ConvertedLine(a, drive.Folder() / "Converted-a.mp4"));
  const std::string written = test::ReadFile(drive.Folder() / "Converted-a.mp4");
  drive.Unmount();

  DriveImage copy(DriveKind::Ext4, encoder_.Sources() / "copy.img", encoder_.Sources() / "copy");
  ASSERT_EQ(copy.Mount(encoder_.Sources() / "copy.img"), "");
  const std::filesystem::path kept = copy.Folder() / "Converted-a.mp4";
  ASSERT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(std::filesystem::file_size(kept), 1000000u);
  EXPECT_TRUE(test::ReadFile(kept) == written);
}

}  // namespace
}  // namespace tb
