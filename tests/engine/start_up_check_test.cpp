// The start-up check of a row's encoder and the watch for one that hangs, timed against a clock
// that moves only when the supervision waits, and an encoder that exists only in this test: half
// an hour passes in an instant and nothing real is started.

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
  // When set, the log gains a progress line every so many milliseconds.
  std::uint32_t reportsEvery = 0;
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
    return now >= logAppearsAt ? static_cast<std::int64_t>(Log().size()) : -1;
  }
  void DeleteFileForced(const std::filesystem::path&) override {}
  std::string ReadFileBytes(const std::filesystem::path&, std::uint64_t offset,
                            std::uint64_t maxBytes) override {
    const std::string log = Log();
    if (now < logAppearsAt || offset >= log.size()) return {};
    if (!firstRead) firstRead = now;
    return log.substr(offset, maxBytes);
  }

  std::string Log() const {
    std::string log = logText;
    const std::uint32_t reports = reportsEvery == 0 ? 0 : std::min(now, endsAt) / reportsEvery;
    for (std::uint32_t at = 0; at < reports; ++at) {
      log += "frame=1 time=00:00:01.00 bitrate= 1.0kbits/s\r";
    }
    return log;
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
    EncoderSupervision supervision(encoder_, control_, reporter, 0, folder_ / "log",
                                   folder_ / "output", {});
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

TEST_F(StartUpCheckTest, AnEncoderWhoseLogAndOutputStandStillForFiveMinutesIsStopped) {
  struct Case {
    const char* what;
    std::string log;
    std::uint32_t reportsEvery;
    bool stalls;
  };
  const Case cases[] = {
      {"silent after its duration", "  Duration: 02:00:00.00, start: 0.000000\n", 0, true},
      // Hung opening its source: a duration never comes.
      {"silent before its duration", "Input #0, mpegts, from 'a.ts':\n", 0, true},
      {"slow, with a report every four minutes", "  Duration: 02:00:00.00, start: 0.000000\n",
       4 * 60 * 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told_.StartAfresh();
    told_.AddRow("a.avi");
    ScriptedEncoder& encoder = encoder_ = ScriptedEncoder(folder_ / "log");
    encoder.logText = c.log;
    encoder.reportsEvery = c.reportsEvery;
    // It ends by itself after half an hour, if nobody stops it before.
    encoder.endsAt = 30 * 60 * 1000;
    Run();
    if (c.stalls) {
      EXPECT_EQ(failure_, FailureOf(FailureReason::EncoderStalled));
      ASSERT_TRUE(encoder.firstStop);
      EXPECT_GE(*encoder.firstStop, kStallLimit);
      EXPECT_LE(*encoder.firstStop, kStallLimit + 2000);
    } else {
      EXPECT_FALSE(failure_);
      EXPECT_FALSE(encoder.firstStop);
    }
  }
}

}  // namespace
}  // namespace tb
