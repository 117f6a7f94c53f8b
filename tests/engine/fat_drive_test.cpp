// Real conversions onto a FAT32 drive (Linux, through FUSE): a film too long for the drive's 4 GB a
// file at the preset's rate is written at the lower rate that its row names; one too long even for
// the lowest rate is refused with the reason; on an ordinary folder the preset's rate stays. The
// films are cheap to make: a still picture, one frame a second. Converting two hours of them at
// 1080p is not (7200 frames, many minutes on a busy machine), so a conversion is stopped once the
// encoder has told what it was given; finishing a fitted film onto the drive is the stand-in
// encoder's part (cli_drives_test).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/conversion_run.h"
#include "platform/file_names.h"
#include "platform/program.h"
#include "tests/support/drive_image.h"
#include "tests/support/recorded_batch.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_folder.h"
#include "texts/reason_sentence.h"
#include "texts/row_status_text.h"

namespace tb {
namespace {

class FatDriveEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "ffmpeg");
    std::filesystem::copy_file(test::EncoderUnderTest(TB_REAL_FFMPEG),
                               folder_ / "ffmpeg" / platform::EncoderFileName());
    if (const std::string why = fat_.MakeAndMount(); !why.empty()) GTEST_SKIP() << why;
    batch_.presetIndex = 0;
  }

  // A still grey picture, a frame every so many seconds, and no sound (the output gets a silent
  // track).
  std::string Film(const std::string& name, int seconds, const std::string& frameRate) {
    const std::filesystem::path file = folder_ / name;
    const test::ToolResult made = test::RunTool(
        TB_REAL_FFMPEG,
        {"-hide_banner", "-y", "-f", "lavfi", "-i",
         "color=c=gray:size=64x36:rate=" + frameRate + ":duration=" + std::to_string(seconds),
         "-c:v", "mpeg4", PathToUtf8(file)});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return PathToUtf8(file);
  }

  // Stopped once the encoder is under way: what it was given is then in its log. A film refused
  // before any encoder starts is never under way.
  void ConvertStoppingOnceUnderWay(const std::string& film, const std::filesystem::path& output) {
    batch_.StartAfresh();
    batch_.onDispatch = [this] {
      if (batch_.progressPosition > 0) batch_.Stop();
    };
    batch_.presetIndex = 0;
    batch_.outputFolder = PathToUtf8(output);
    batch_.AddRow(film);
    batch_.Run(system_, {folder_ / "ffmpeg" / "", folder_ / "conversion_output1.txt"});
  }

  // The video rate in the encoder's description of the output's picture: "..., 1920x1080 [SAR 1:1
  // DAR 16:9], q=2-31, 5000 kb/s".
  bool LogNamesTheVideoRate(std::uint64_t bitsPerSecond) const {
    return Log().find("1920x1080 [SAR 1:1 DAR 16:9], q=2-31, " +
                      std::to_string(bitsPerSecond / 1000) + " kb/s") != std::string::npos;
  }

  const test::RecordedBatchData::Row& Row() const { return batch_.rows.at(0); }
  std::string Log() const { return test::ReadFile(Row().outcome.log); }

  test::TempFolder folder_;
  test::DriveImage fat_{test::DriveKind::Fat32, folder_ / "fat32.img", folder_ / "drive",
                        64 * 1024 * 1024};
  test::RecordedBatch batch_;
  System system_;
};

// Two hours at 1080p fit at 4224 kbit/s, as the schedule's tests with the stand-in encoder show,
// which also show that a row finished at a fitted rate names it (a stopped row names none).
TEST_F(FatDriveEndToEnd, ALongFilmIsEncodedAtTheRateThatFitsTheDrive) {
  const std::string film = Film("two hours.mkv", 2 * 3600, "1");
  ConvertStoppingOnceUnderWay(film, fat_.Folder());
  EXPECT_EQ(Row().status, "Stopped");
  EXPECT_TRUE(LogNamesTheVideoRate(4224000)) << Log();
  // A stopped conversion leaves nothing on the drive.
  EXPECT_TRUE(std::filesystem::is_empty(fat_.Folder()));
}

TEST_F(FatDriveEndToEnd, AFilmTooLongEvenForTheLowestRateIsRefusedWithTheReason) {
  const std::string film = Film("four hours.mkv", 4 * 3600, "1/600");
  ConvertStoppingOnceUnderWay(film, fat_.Folder());
  EXPECT_EQ(Row().status, "Error: Too large for this drive (at most 4 GB per file)");
  const std::optional<DriveFitNote>& fit = Row().outcome.fittedToDrive;
  ASSERT_TRUE(fit);
  EXPECT_LT(fit->videoBitRate, fit->lowestBitRate);
  EXPECT_EQ(ReasonSentence(Row().outcome),
            "The film is too long for this drive, which holds at most 4 GB a file: its picture "
            "would get " +
                MegabitsText(fit->videoBitRate) + ", less than the " +
                MegabitsText(fit->lowestBitRate) + " that this preset goes down to");
  // No encoder ran: nothing was written.
  EXPECT_TRUE(Row().outcome.log.empty());
  EXPECT_TRUE(std::filesystem::is_empty(fat_.Folder()));
}

TEST_F(FatDriveEndToEnd, OnAnOrdinaryFolderALongFilmKeepsThePresetsRate) {
  const std::string film = Film("two hours.mkv", 2 * 3600, "1");
  std::filesystem::create_directories(folder_ / "out");
  ConvertStoppingOnceUnderWay(film, folder_ / "out");
  EXPECT_EQ(Row().status, "Stopped");
  EXPECT_FALSE(Row().outcome.fittedToDrive);
  EXPECT_TRUE(LogNamesTheVideoRate(5000000)) << Log();
}

}  // namespace
}  // namespace tb
