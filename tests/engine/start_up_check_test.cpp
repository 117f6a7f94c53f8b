// The start-up check of a row's encoder, timed against a clock that moves only when the
// supervision waits, and an encoder that exists only in this test: half a minute passes in an
// instant and nothing real is started.

#include <gtest/gtest.h>

#include "engine/batch_reporter.h"
#include "engine/encoder_supervision.h"
#include "engine/row_failures.h"
#include "platform/file_names.h"
#include "platform/processes.h"
#include "platform/waiting.h"
#include "platform/wake_event.h"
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

// Moves the clock by every wait it is asked for, at once.
class ClockControl : public BatchControl {
 public:
  explicit ClockControl(ScriptedEncoder& encoder) : encoder_(encoder) {}
  void Wait(System&, const std::vector<platform::WaitHandle>&, std::uint32_t ms) override {
    encoder_.now += ms;
  }

 private:
  ScriptedEncoder& encoder_;
};

class StartUpCheckTest : public ::testing::Test {
 protected:
  StartUpCheckTest() : encoder_(folder_ / "log"), control_(encoder_) {}

  // One start of the row's encoder, on this thread; what it told the front end is recorded.
  void Run() {
    platform::WakeEvent news;
    BatchReporter reporter(encoder_, news, 1, false);
    reporter.RowStarted(0, 0);
    EncoderSupervision supervision(encoder_, control_, reporter, 0, folder_ / "log", {});
    supervision.Run(folder_ / "ffmpeg" / "", {}, {});
    failure_ = supervision.Failure();
    reporter.Deliver(told_);
  }

  test::TempFolder folder_;
  ScriptedEncoder encoder_;
  ClockControl control_;
  std::optional<RowFailure> failure_;
  test::RecordedBatch told_;
};

TEST_F(StartUpCheckTest, ALogThatNeverAppearsGivesUpAfterAboutThirtySeconds) {
  told_.AddRow("a.avi");
  encoder_.logAppearsAt = UINT32_MAX;
  Run();
  EXPECT_EQ(failure_, FailureOf(FailureReason::CannotStartEncoder));
  EXPECT_EQ(told_.progressMaximum, 0);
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
    told_.StartAfresh();
    told_.AddRow("a.avi");
    ScriptedEncoder& encoder = encoder_ = ScriptedEncoder(folder_ / "log");
    encoder.logAppearsAt = 10000;
    encoder.endsAt = 12000;
    encoder.logText = std::string("  Duration: ") + c.duration + ", start: 0.000000\n" +
                      "frame=1 time=00:00:01.00 bitrate= 1.0kbits/s\r";
    Run();
    EXPECT_FALSE(failure_);
    EXPECT_EQ(told_.progressMaximum, c.maximum);
    ASSERT_TRUE(encoder.firstRead);
    EXPECT_GE(*encoder.firstRead, 10000u);
    EXPECT_LE(*encoder.firstRead, 10500u);
  }
}

}  // namespace
}  // namespace tb
