// The start-up check's timing, against a clock that moves only when the run waits and an encoder
// that exists only in this test: half a minute passes in an instant and nothing real is started.

#include <gtest/gtest.h>

#include "engine/conversion_run.h"
#include "platform/file_names.h"
#include "platform/processes.h"
#include "platform/waiting.h"
#include "tests/support/recorded_batch.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

class ScriptedEncoder : public System {
 public:
  explicit ScriptedEncoder(std::filesystem::path log) : log_(std::move(log)) {}

  std::uint32_t now = 0;
  std::uint32_t logAppearsAt = 0;
  std::uint32_t endsAt = UINT32_MAX;
  std::string logText;
  std::optional<std::uint32_t> firstRead;
  std::optional<std::uint32_t> firstStop;

  std::uint32_t TickCount() override { return now; }
  bool WaitForHandles(const std::vector<platform::WaitHandle>&, std::uint32_t ms) override {
    now += ms;
    return false;
  }

  bool FileExists(const std::filesystem::path& file) override {
    return file != log_ || now >= logAppearsAt;
  }
  // Every output is big enough to show the start-up check's own text in the row.
  std::int64_t FileSizeOf(const std::filesystem::path& file) override {
    if (file != log_) return 6000;
    return now >= logAppearsAt ? static_cast<std::int64_t>(logText.size()) : -1;
  }
  void DeleteFileForced(const std::filesystem::path&) override {}
  std::string ReadFileBytes(const std::filesystem::path&, std::uint64_t offset,
                            std::uint64_t maxBytes) override {
    if (now < logAppearsAt || offset >= logText.size()) return {};
    if (!firstRead) firstRead = now;
    return logText.substr(offset, maxBytes);
  }

  std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch&) override {
    return platform::ChildProcess{};
  }
  bool IsProcessRunning(platform::ChildProcess&) override { return running_ && now < endsAt; }
  void ReleaseProcess(platform::ChildProcess&) override {}
  // Stopping the encoder ends it at once.
  void StopProcess(platform::ChildProcess&) override {
    if (!firstStop) firstStop = now;
    running_ = false;
  }

 private:
  std::filesystem::path log_;
  bool running_ = true;
};

class StartUpCheckTest : public ::testing::Test {
 protected:
  StartUpCheckTest() : encoder_(folder_ / "log") {
    // The clock moves only while the batch waits.
    batch_.onWait = [this](std::uint32_t ms) { encoder_.now += ms; };
    test::WriteFile(folder_ / "a.avi", "video");
    batch_.outputFolder = PathToUtf8(folder_.Path());
    batch_.AddRow(PathToUtf8(folder_ / "a.avi"));
  }

  void Run() {
    batch_.Run(encoder_, {folder_ / "ffmpeg" / "", folder_ / "log", folder_ / "sound.wav"});
  }

  test::TempFolder folder_;
  ScriptedEncoder encoder_;
  test::RecordedBatch batch_;
};

TEST_F(StartUpCheckTest, ALogThatNeverAppearsGivesUpAfterAboutThirtySeconds) {
  encoder_.logAppearsAt = UINT32_MAX;
  Run();
  EXPECT_EQ(batch_.rows[0].status, "Error: Cannot start FFMPEG");
  EXPECT_EQ(batch_.progressMaximum, 0);
  // The check itself stops nothing; the supervision does, right after it.
  ASSERT_TRUE(encoder_.firstStop);
  EXPECT_GE(*encoder_.firstStop, 30000u);
  EXPECT_LE(*encoder_.firstStop, 31000u);
}

TEST_F(StartUpCheckTest, ALogThatAppearsLateIsReadAsSoonAsItIsThere) {
  struct Case {
    const char* duration;
    int maximum;
  };
  for (const Case& c : {Case{"00:01:23.45", 83}, Case{"00:00:59.99", 59}}) {
    SCOPED_TRACE(c.duration);
    ScriptedEncoder& encoder = encoder_ = ScriptedEncoder(folder_ / "log");
    encoder.logAppearsAt = 10000;
    encoder.endsAt = 12000;
    encoder.logText = std::string("  Duration: ") + c.duration + ", start: 0.000000\n" +
                      "frame=1 time=00:00:01.00 bitrate= 1.0kbits/s\r";
    Run();
    EXPECT_EQ(batch_.progressMaximum, c.maximum);
    ASSERT_TRUE(encoder.firstRead);
    EXPECT_GE(*encoder.firstRead, 10000u);
    EXPECT_LE(*encoder.firstRead, 10500u);
  }
}

}  // namespace
}  // namespace tb
