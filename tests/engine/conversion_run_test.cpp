// A batch driven against the stand-in encoder: real processes, a real file system, its events
// recorded.

#include "engine/conversion_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include "engine/unfinished_output.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "tests/support/processes.h"
#include "tests/support/recorded_batch.h"
#include "tests/support/stand_in_encoder.h"
#include "texts/reason_sentence.h"
#include "texts/row_status_text.h"

namespace tb {
namespace {

using test::ReadFile;
using test::SuccessfulScript;
using test::WriteFile;

constexpr const char* kDuration =
    "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n";

class ConversionRunTest : public ::testing::Test {
 protected:
  ConversionRunTest() { batch.outputFolder = PathToUtf8(encoder.Outputs()); }

  void Run(System& system) { batch.Run(system, encoder.Paths()); }
  void Run() { Run(system); }

  // A new batch of one row, "a.avi", that the encoder converts by this script.
  void RunOneRow(const std::string& script) {
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(encoder.Outputs());
    encoder.Script(script);
    batch.AddRow(encoder.Source("a.avi"));
    Run();
  }

  std::filesystem::path Output(const std::string& baseName) const {
    return encoder.Outputs() / Utf8ToPath("Converted-" + baseName + ".mp4");
  }

  test::StandInEncoder encoder;
  test::RecordedBatch batch;
  System system;
};

TEST_F(ConversionRunTest, RefusesAnEmptyListOrAMissingFolderAndChangesNothing) {
  struct Case {
    bool withRow;
    std::string folder;
    const char* refusal;
  };
  const Case cases[] = {
      {false, PathToUtf8(encoder.Outputs()), "Tesselbrook: There are no files to convert!"},
      {true, "", "Tesselbrook: The destination folder does not exist!"},
      {true, PathToUtf8(encoder.Outputs() / "missing"),
       "Tesselbrook: The destination folder does not exist!"},
      {true, encoder.Source("a file, not a folder.avi"),
       "Tesselbrook: The destination folder does not exist!"},
  };
  for (const Case& c : cases) {
    batch.StartAfresh();
    if (c.withRow) batch.AddRow(encoder.Source("a.avi"));
    batch.outputFolder = c.folder;
    Run();
    EXPECT_EQ(batch.refusals, std::vector<std::string>{c.refusal});
    EXPECT_EQ(batch.dispatches, 0);
    EXPECT_FALSE(batch.finished);
    if (c.withRow) {
      EXPECT_EQ(batch.rows[0].status, "Ready...");
    }
  }
}

TEST_F(ConversionRunTest, DecidesEachRowsStatusFromItsOutputAndTheLog) {
  struct Case {
    const char* what;
    std::string script;
    bool sourceExists;
    int earlierOutput;  // bytes already at the destination, 0 for none
    const char* status;
    // A file is at the destination afterwards: the new output, or the earlier one left alone.
    bool outputStays;
  };
  const Case cases[] = {
      {"a conversion", SuccessfulScript(6000), true, 0, "Converted", true},
      {"an output of 5000 bytes", SuccessfulScript(5000), true, 0,
       "Error: Cannot convert this file", false},
      {"an output of 5001 bytes", SuccessfulScript(5001), true, 0, "Converted", true},
      // FFmpeg 6.1 and later write their closing summary with the output file's name before it,
      // in KiB.
      {"a conversion by FFmpeg 7.1",
       std::string(kDuration) +
           "progress 3\nunlogged 6000\nsay [out#0/mp4 @ 0x55aa4a19aa80] [info] video:5KiB "
           "audio:1KiB subtitle:0KiB other streams:0KiB global headers:0KiB muxing overhead: "
           "1.561754%\n",
       true, 0, "Converted", true},
      {"a missing source", SuccessfulScript(), false, 0, "Error: Cannot find the file", false},
      {"a missing source with an earlier output", SuccessfulScript(), false, 6000,
       "Error: Cannot find the file", true},
      {"an error at start-up and no output",
       "say in.avi: Invalid data found when processing input\nhang", true, 0,
       "Error: Cannot convert this file", false},
      {"an output and a known error",
       std::string(kDuration) + "output 6000\nsay out.mp4: Invalid argument", true, 0,
       "Error: Invalid argument", false},
      {"an unknown duration, which outranks an error",
       "output 6000\nsay   Duration: N/A, start: 0\nsay Unknown encoder 'x'\nhang", true, 0,
       "Error: DURATION_UNKNOWN", false},
      {"a duration line without its comma", "output 6000\nsay   Duration: 00:00:03.00\nhang", true,
       0, "Error: DURATION_EMPTY", false},
      {"a duration that is no time", "output 6000\nsay   Duration: 1:2, start: 0\nhang", true, 0,
       "Error: DURATION_EMPTY", false},
      {"an encoder that ends without a duration", "say Unrecognized option 'x'.\nexit 1", true, 0,
       "Error: Cannot convert this file", false},
      {"an encoder that ends without a duration, with an earlier output",
       "say Unrecognized option 'x'.\nexit 1", true, 6000, "Error: Cannot convert this file", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StandInEncoder stand_in;
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(stand_in.Outputs());
    const std::string source =
        c.sourceExists ? stand_in.Source("clip.avi") : PathToUtf8(stand_in.Sources() / "clip.avi");
    const std::filesystem::path output = stand_in.Outputs() / "Converted-clip.mp4";
    if (c.earlierOutput) WriteFile(output, std::string(c.earlierOutput, 'e'));
    stand_in.Script(c.script);
    batch.AddRow(source);
    batch.Run(system, stand_in.Paths());
    EXPECT_EQ(batch.rows[0].status, c.status);
    EXPECT_EQ(std::filesystem::exists(output), c.outputStays);
    if (c.earlierOutput && !std::string_view(c.status).starts_with("Converted")) {
      EXPECT_EQ(ReadFile(output), std::string(c.earlierOutput, 'e'));
    }
    EXPECT_TRUE(stand_in.UnfinishedOutputs().empty());
    EXPECT_EQ(stand_in.RunningEncoders(), 0);
    if (c.sourceExists) {
      EXPECT_EQ(ReadFile(source), "not really a video");
    }
  }
}

TEST_F(ConversionRunTest,
       AnEncoderThatCannotStartNeverGivesConvertedWhateverStandsAtTheDestination) {
  class RefusingStart : public System {
    std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch&) override {
      return std::nullopt;
    }
  } refusing;
  batch.AddRow(encoder.Source("a.avi"));
  batch.AddRow(encoder.Source("b.avi"));
  WriteFile(Output("b"), std::string(6000, 'e'));
  WriteFile(encoder.LogFile(), "out.mp4: Invalid argument");
  Run(refusing);
  // An earlier batch's output at the destination is no proof of anything, and stays as it was.
  EXPECT_EQ(batch.Statuses(), (std::vector<std::string>{"Error: Cannot convert this file",
                                                        "Error: Cannot convert this file"}));
  EXPECT_EQ(ReadFile(Output("b")), std::string(6000, 'e'));
}

TEST_F(ConversionRunTest, WithoutAnEncoderEachRowSaysSoAndEachBatchLooksForItAgain) {
  // A search path as the test sets it, and the count of started processes.
  class SearchPath : public System {
   public:
    std::vector<std::filesystem::path> folders;
    std::atomic<int> starts{0};
    std::vector<std::filesystem::path> SearchPathFolders() override { return folders; }
    std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch& l) override {
      ++starts;
      return System::StartProcess(l);
    }
  } searchPath;
  encoder.Script(SuccessfulScript());
  batch.AddRow(encoder.Source("a.avi"));
  batch.AddRow(PathToUtf8(encoder.Sources() / "missing.avi"));
  // No encoder beside the test program, none on the search path.
  RunPaths paths = encoder.Paths();
  paths.encoderFolder.clear();
  batch.Run(searchPath, paths);
  // A missing source tells of itself first.
  EXPECT_EQ(batch.Statuses(),
            (std::vector<std::string>{"Error: Cannot find FFmpeg", "Error: Cannot find the file"}));
  EXPECT_NE(batch.rows[0].reason.find("install FFmpeg"), std::string::npos);
  EXPECT_EQ(batch.rows[1].reason, "the source does not exist");
  EXPECT_EQ(searchPath.starts, 0);

  // Installed since: the next batch finds it on the search path, after a folder without one.
  searchPath.folders = {encoder.Sources(), encoder.EncoderFolder()};
  batch.Run(searchPath, paths);
  EXPECT_EQ(batch.rows[0].status, "Converted");
}

TEST_F(ConversionRunTest, FollowsTheDurationAndTheProgressAndResetsTheBarPerRow) {
  encoder.Script(std::string(kDuration) +
                 "progress 1\nsleep 30\nprogress 2\nsleep 30\nprogress 3\noutput 6000\n");
  batch.AddRow(encoder.Source("a.avi"));
  Run();
  EXPECT_EQ(batch.rows[0].statusHistory, (std::vector<std::string>{"Converting...", "Converted"}));
  EXPECT_EQ(batch.progressMaximum, 3);
  ASSERT_GE(batch.progressPositions.size(), 3u);
  EXPECT_EQ(batch.progressPositions.front(), 0);
  EXPECT_NE(std::find(batch.progressPositions.begin(), batch.progressPositions.end(), 3),
            batch.progressPositions.end());
  EXPECT_EQ(batch.progressPositions.back(), 0);
}

TEST_F(ConversionRunTest, StopEndsTheCurrentRowDeletesItsOutputAndKeepsTheRest) {
  encoder.Script(std::string(kDuration) + "output 6000\nprogress 1\nhang\n");
  batch.AddRow(encoder.Source("a.avi"));
  batch.AddRow(encoder.Source("b.avi"));
  batch.onDispatch = [&] {
    if (batch.progressMaximum > 0) batch.Stop();
  };
  Run();
  EXPECT_EQ(batch.Statuses(), (std::vector<std::string>{"Stopped", "Ready..."}));
  EXPECT_FALSE(std::filesystem::exists(Output("a")));
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_TRUE(batch.finished);
}

TEST_F(ConversionRunTest, StopAfterTheEncoderHasEndedStillDeletesTheFinishedOutput) {
  // Stop comes as the row looks at its whole output (most often as it judges it, the encoder
  // gone; at the latest as the supervision last looks at it): never at a moment that depends on
  // how fast the machine is.
  class StopOnWholeOutput : public System {
   public:
    std::function<void()> stop;
    std::int64_t FileSizeOf(const std::filesystem::path& file) override {
      const std::int64_t size = System::FileSizeOf(file);
      if (stop && size == 6000 && IsUnfinishedOutputName(PathToUtf8(file.filename()))) stop();
      return size;
    }
  } stopping;
  stopping.stop = [&] {
    if (!batch.Stopped()) batch.Stop();
  };
  encoder.Script(SuccessfulScript(6000));
  batch.AddRow(encoder.Source("a.avi"));
  Run(stopping);
  EXPECT_EQ(batch.rows[0].status, "Stopped");
  EXPECT_FALSE(std::filesystem::exists(Output("a")));
  EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
}

TEST_F(ConversionRunTest, StopWhileTheEncoderNeverTellsItsDurationStillStops) {
  encoder.Script("say waiting for nothing\nhang\n");
  batch.AddRow(encoder.Source("a.avi"));
  batch.onDispatch = [&] {
    if (batch.dispatches == 50) batch.Stop();
  };
  Run();
  EXPECT_EQ(batch.rows[0].status, "Stopped");
  EXPECT_EQ(encoder.RunningEncoders(), 0);
}

// Notes when the run itself has seen the encoder end (not one of its duration probes).
class EndWatchingSystem : public System {
 public:
  std::atomic<bool> sawEnd{false};
  std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch& l) override {
    auto started = System::StartProcess(l);
    // A conversion names its output last; a probe only opens its source.
    if (started && l.arguments.size() > 2 && l.arguments[l.arguments.size() - 2] != "-i") {
      encoder_ = started->id;
    }
    return started;
  }
  bool IsProcessRunning(platform::ChildProcess& child) override {
    const bool running = System::IsProcessRunning(child);
    if (!running && child.id == encoder_) sawEnd = true;
    return running;
  }

 private:
  std::atomic<std::uint32_t> encoder_{0};
};

TEST_F(ConversionRunTest, TheCloseStopsTheEncoderAndStartsNoFurtherRow) {
  struct Case {
    const char* what;
    bool whileEncoding;  // or once the encoder has ended
    const char* status;
  };
  const Case cases[] = {
      {"the close while encoding", true, "Stopped"},
      {"the close after the encoder ended", false, "Converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(encoder.Outputs());
    encoder.Script(std::string(kDuration) + "output 6000\nprogress 1\n" +
                   (c.whileEncoding ? "hang\n" : ""));
    batch.AddRow(encoder.Source("a.avi"));
    batch.AddRow(encoder.Source("b.avi"));
    EndWatchingSystem watching;
    batch.onDispatch = [&] {
      if (batch.Closing() || batch.rows[0].status != "Converting...") return;
      if (c.whileEncoding ? batch.progressMaximum <= 0 : !watching.sawEnd) return;
      batch.Close();
    };
    Run(watching);
    EXPECT_EQ(encoder.RunningEncoders(), 0);
    EXPECT_EQ(batch.Statuses(), (std::vector<std::string>{c.status, "Ready..."}));
    EXPECT_EQ(std::filesystem::exists(Output("a")), std::string(c.status) == "Converted");
    EXPECT_TRUE(batch.finished);
  }
}

// The first stop of an encoder is refused; the next one works.
class FailingStop : public System {
 public:
  void StopProcess(platform::ChildProcess& child) override {
    if (!failed_.exchange(true)) {
      throw std::system_error(std::make_error_code(std::errc::operation_not_permitted),
                              "Cannot stop process " + std::to_string(child.id));
    }
    System::StopProcess(child);
  }

 private:
  std::atomic<bool> failed_{false};
};

// The log of the first row cannot be read.
class UnreadableLog : public System {
 public:
  explicit UnreadableLog(std::filesystem::path log) : log_(std::move(log)) {}
  std::string ReadFileBytes(const std::filesystem::path& file, std::uint64_t offset,
                            std::uint64_t maxBytes) override {
    if (file == log_ && reads_++ == 0) {
      throw std::system_error(std::make_error_code(std::errc::permission_denied),
                              "Cannot open file \"log\"");
    }
    return System::ReadFileBytes(file, offset, maxBytes);
  }

 private:
  std::filesystem::path log_;
  int reads_ = 0;
};

TEST_F(ConversionRunTest, AnErrorInsideARowShowsInThatRowAndTheBatchGoesOn) {
  FailingStop failingStop;
  UnreadableLog unreadableLog(encoder.LogFile());
  struct Case {
    const char* what;
    System& system;
    std::string script;
    const char* message;
    const char* secondStatus;
  };
  const Case cases[] = {
      {"a stop that fails", failingStop,
       "output 6000\nsay x: Invalid argument\n" + std::string(kDuration) + "hang\n",
       "Cannot stop process", "Error: Invalid argument"},
      {"a log that cannot be read", unreadableLog,
       std::string(kDuration) + "output 6000\nsleep 300\n",
       "Cannot open file \"log\": Permission denied", "Converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(encoder.Outputs());
    encoder.Script(c.script);
    batch.AddRow(encoder.Source("a.avi"));
    batch.AddRow(encoder.Source("b.avi"));
    Run(c.system);
    EXPECT_EQ(encoder.RunningEncoders(), 0);
    EXPECT_TRUE(batch.rows[0].status.starts_with(std::string("Error: ") + c.message))
        << batch.rows[0].status;
    EXPECT_FALSE(std::filesystem::exists(Output("a")));
    EXPECT_EQ(batch.rows[1].status, c.secondStatus);
    // The batch ends as any other does.
    EXPECT_TRUE(batch.finished);
    EXPECT_TRUE(batch.errors.empty());
  }
}

TEST_F(ConversionRunTest, RowsNeverWriteOverEachOtherOrOverAListedSource) {
  std::filesystem::create_directories(encoder.Sources() / "other");
  encoder.Script(SuccessfulScript());
  // An output left by an earlier batch is overwritten, as always.
  WriteFile(Output("a"), "an earlier batch's output");
  const std::string listedOutput = PathToUtf8(Output("b"));
  WriteFile(Output("b"), "a source that happens to live in the output folder");
  batch.AddRow(encoder.Source("a.avi"));
  batch.AddRow(encoder.Source("a.mkv"));
  batch.AddRow(encoder.Source("other/a.avi"));
  batch.AddRow(encoder.Source("b.avi"));
  batch.AddRow(listedOutput);
  Run();
  EXPECT_EQ(batch.Statuses(), std::vector<std::string>(5, "Converted"));
  for (const char* name : {"a", "a (2)", "a (3)", "b (2)", "Converted-b"}) {
    EXPECT_EQ(std::filesystem::file_size(Output(name)), 6000u) << name;
  }
  EXPECT_EQ(ReadFile(listedOutput), "a source that happens to live in the output folder");
}

TEST_F(ConversionRunTest, AFolderThatVanishesMidBatchFailsOnlyTheRowsAfterIt) {
  // The folder goes as the second row starts (a folder with an open file in it cannot go on
  // every system).
  struct VanishingFolder : test::RecordedBatch {
    std::filesystem::path folder;
    void RowStarted(int row) override {
      RecordedBatch::RowStarted(row);
      if (row == 1) std::filesystem::remove_all(folder);
    }
  } vanishing;
  vanishing.folder = encoder.Outputs() / "vanishing";
  std::filesystem::create_directory(vanishing.folder);
  vanishing.outputFolder = PathToUtf8(vanishing.folder);
  encoder.Script(SuccessfulScript());
  vanishing.AddRow(encoder.Source("a.avi"));
  vanishing.AddRow(encoder.Source("b.avi"));
  vanishing.Run(system, encoder.Paths());
  EXPECT_EQ(vanishing.Statuses(),
            (std::vector<std::string>{"Converted", "Error: Cannot convert this file"}));
  EXPECT_NE(vanishing.rows[1].reason.find("vanishing"), std::string::npos)
      << vanishing.rows[1].reason;
}

TEST_F(ConversionRunTest, AnEncoderThatFailsOrEndsUnexpectedlyIsNeverReportedConverted) {
  struct Case {
    const char* what;
    std::string script;
    const char* status;
    const char* reason = "";  // how the reason shown begins, where it matters
  };
  const Case cases[] = {
      {"an exit code", std::string(kDuration) + "output 6000\nexit 1\n",
       "Error: The encoder failed (exit code 1)"},
      {"a full disk: the first error is the cause, not the last lines",
       std::string(kDuration) +
           "output 6000\nsay [error] av_interleaved_write_frame(): No space left on device\n"
           "say [mp4 @ 0x5] [error] Error writing trailer of {destination}: No space left on "
           "device\nsay [info] x264 [info] kb/s:512.00\nsay [fatal] Conversion failed!\nexit 1\n",
       "Error: The encoder failed (exit code 1)",
       "av_interleaved_write_frame(): No space left on device"},
      {"a crash", std::string(kDuration) + "output 6000\ncrash\n",
       "Error: The encoder ended unexpectedly"},
      {"a known error and an exit code",
       std::string(kDuration) + "sleep 100\noutput 6000\nsay x: Invalid argument\nexit 1\n",
       "Error: Invalid argument"},
      // An encoder killed from outside may end with 0 (under Wine, or behind a wrapper).
      {"an encoder cut off before its summary", std::string(kDuration) + "unfinished 6000\n",
       "Error: The encoder did not finish the file"},
      {"a trailer that the drive refused",
       std::string(kDuration) +
           "say [mp4 @ 0x5] [error] Error writing trailer of {destination}: Input/output error\n"
           "output 6000\n",
       "Error: The encoder did not finish the file", "[mp4 @ 0x5] Error writing trailer of "},
      // Older than the engine drives: it stops at once, at the log's arguments.
      {"an FFmpeg older than 4.1",
       "say Invalid loglevel \"level+info\". Possible levels are numbers or:\nsay \"quiet\"\n"
       "exit 1\nversion 4.0.2",
       "Error: This FFmpeg is too old: 4.1 or later is needed",
       "ffmpeg version 4.0.2 Copyright (c) 2000 the FFmpeg developers"},
      // A full temporary folder: the encoder converts, but its log stays empty.
      {"a log that stays empty", "unfinished 6000\n", "Error: DURATION_EMPTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOneRow(c.script);
    EXPECT_EQ(batch.rows[0].status, c.status);
    EXPECT_TRUE(batch.rows[0].reason.starts_with(c.reason)) << batch.rows[0].reason;
    // What a failed encoder leaves does not play.
    EXPECT_FALSE(std::filesystem::exists(Output("a")));
    EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
  }
}

TEST_F(ConversionRunTest, ConvertedNeedsAWholeMp4AsLongAsTheSourceWhateverTheLogSays) {
  struct Case {
    const char* what;
    std::string script;
    const char* status;
  };
  const Case cases[] = {
      // An encoder behind a wrapper, a dying drive: the summary and exit 0 prove nothing.
      {"a file cut short, with a summary and exit 0", std::string(kDuration) + "cut 6000\n",
       "Error: The converted file is incomplete"},
      {"a whole file of half the source's length", std::string(kDuration) + "output 6000 1.5\n",
       "Error: The converted file is incomplete"},
      {"a whole file a little shorter", std::string(kDuration) + "output 6000 2.2\n", "Converted"},
      {"a source whose length the encoder only guessed",
       std::string(kDuration) +
           "say [warning] Estimating duration from bitrate, this may be inaccurate\n"
           "output 6000 1.5\n",
       "Converted"},
      // A full temporary folder: the log ends early, and the file is whole all the same.
      {"a whole file whose log ended before the summary",
       std::string(kDuration) + "progress 1\nunlogged 6000\n", "Converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOneRow(c.script);
    EXPECT_EQ(batch.rows[0].status, c.status);
    EXPECT_EQ(std::filesystem::exists(Output("a")), c.status == std::string("Converted"));
    EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
    std::filesystem::remove(Output("a"));
  }
}

// A clock that moves only when the batch waits, a second for every millisecond waited.
class HurriedClock : public System {
 public:
  std::atomic<std::uint32_t> now{0};
  std::uint32_t TickCount() override { return now; }
};

TEST_F(ConversionRunTest, AnEncoderThatMakesNoProgressForFiveMinutesIsStoppedAndSaysSo) {
  HurriedClock clock;
  batch.onWait = [&](std::uint32_t milliseconds) {
    clock.now += milliseconds;
    test::SleepMilliseconds(1);
  };
  // A hung decoder: the duration and a first report, then nothing, and no end.
  encoder.Script(std::string(kDuration) + "progress 1\nhang\n");
  batch.AddRow(encoder.Source("a.avi"));
  batch.AddRow(encoder.Source("b.avi"));
  Run(clock);
  EXPECT_EQ(batch.Statuses(),
            std::vector<std::string>(2, "Error: The encoder made no progress for 5 minutes"));
  EXPECT_EQ(ReasonSentence(batch.rows[0].outcome),
            "FFmpeg made no progress for 5 minutes and was stopped: the file may be damaged, or "
            "the encoder hung");
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
}

TEST_F(ConversionRunTest, ASourceNamedLikeAnUnfinishedOutputIsNeverSweptAway) {
  // A leftover that a user rescues by converting it: the sweep of the output folder takes only
  // what no listed source is.
  const std::filesystem::path leftover =
      encoder.Outputs() / "tesselbrook-unfinished-zzzzzzzzzzzzzzzz.part";
  WriteFile(leftover, "what a crash left");
  encoder.Script(SuccessfulScript());
  batch.AddRow(PathToUtf8(leftover));
  Run();
  EXPECT_EQ(batch.rows[0].status, "Converted");
  EXPECT_EQ(ReadFile(leftover), "what a crash left");
  EXPECT_TRUE(std::filesystem::exists(Output("tesselbrook-unfinished-zzzzzzzzzzzzzzzz")));
}

TEST_F(ConversionRunTest, TheReasonIsReadFromTheEncodersWordsNeverFromTheNamesInThem) {
  encoder.Script(std::string(kDuration) +
                 "say [error] {source}: Invalid data found when processing input\nexit 1\n");
  batch.AddRow(encoder.Source("No space left on device.avi"));
  Run();
  EXPECT_EQ(batch.rows[0].outcome.cause, FailureCause::DamagedSource);
  EXPECT_EQ(ReasonSentence(batch.rows[0].outcome), "The file is damaged or is not a video");
}

TEST_F(ConversionRunTest, ASourceDeletedBeforeItsTurnCannotBeFound) {
  struct DeletingBatch : test::RecordedBatch {
    std::filesystem::path deleted;
    void RowStarted(int row) override {
      RecordedBatch::RowStarted(row);
      if (row == 0) std::filesystem::remove(deleted);
    }
  } deleting;
  deleting.outputFolder = PathToUtf8(encoder.Outputs());
  encoder.Script(SuccessfulScript());
  deleting.AddRow(encoder.Source("a.avi"));
  deleting.AddRow(encoder.Source("b.avi"));
  deleting.deleted = Utf8ToPath(deleting.rows[1].caption);
  deleting.Run(system, encoder.Paths());
  EXPECT_EQ(deleting.Statuses(),
            (std::vector<std::string>{"Converted", "Error: Cannot find the file"}));
  EXPECT_EQ(ReasonSentence(deleting.rows[1].outcome), "The file is no longer there");
}

TEST_F(ConversionRunTest, AnOutputLostBeforeItsRenameSaysWhyInTheSystemsWordsNotTheEncoders) {
  // The finished output's folder is deleted before the file gets its name (the encoder writes
  // on into the deleted file).
  if (platform::EncoderFileName().ends_with(".exe")) {
    GTEST_SKIP() << "a folder with an open file in it cannot go here";
  }
  encoder.Script(std::string(kDuration) +
                 "output 6000\nsay [info] x264 [info] kb/s:512.00\nsleep 300\n");
  const std::filesystem::path folder = encoder.Outputs() / "vanishing";
  std::filesystem::create_directory(folder);
  batch.outputFolder = PathToUtf8(folder);
  batch.onDispatch = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (std::filesystem::file_size(entry.path()) == 6000) {
        std::filesystem::remove_all(folder);
        return;
      }
    }
  };
  batch.AddRow(encoder.Source("a.avi"));
  Run();
  EXPECT_EQ(batch.rows[0].status, "Error: Cannot convert this file");
  EXPECT_EQ(ExplainedReasonText(batch.rows[0].outcome),
            "The output folder, or the file being written in it, was deleted\n"
            "the file being written was deleted before it was finished, or its folder was");

  // A rename that the system refuses: its own words.
  class RefusedRename : public System {
    class Held : public platform::HeldFile {
     public:
      explicit Held(std::unique_ptr<platform::HeldFile> real) : real_(std::move(real)) {}
      void MoveTo(const std::filesystem::path&) override {
        throw std::system_error(std::make_error_code(std::errc::read_only_file_system),
                                "Cannot rename \"a\" to \"b\"");
      }
      void Remove() override { real_->Remove(); }

     private:
      std::unique_ptr<platform::HeldFile> real_;
    };
    std::unique_ptr<platform::HeldFile> CreateHeldFile(const std::filesystem::path& file) override {
      return std::make_unique<Held>(System::CreateHeldFile(file));
    }
  } refusing;
  batch.StartAfresh();
  batch.onDispatch = nullptr;
  batch.outputFolder = PathToUtf8(encoder.Outputs());
  batch.AddRow(encoder.Source("a.avi"));
  Run(refusing);
  EXPECT_TRUE(batch.rows[0].status.starts_with("Error: Cannot rename")) << batch.rows[0].status;
  EXPECT_EQ(ReasonWords(batch.rows[0].outcome),
            "Cannot rename \"a\" to \"b\": " +
                std::make_error_code(std::errc::read_only_file_system).message());
  EXPECT_EQ(batch.rows[0].outcome.cause, FailureCause::AccessRefused);
  EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
}

TEST_F(ConversionRunTest, FileNamesAndTagsThatLookLikeMessagesAreNeverTakenForThem) {
  const char* names[] = {"Unknown encoder.mkv",
                         "x: Invalid argument.mkv",
                         "Duration: NA, y.mkv",
                         "Duration: 9:00:00, z.mkv",
                         "plain.mkv",
                         "nl\nDuration: 09:00:00, x: Invalid argument.mkv",
                         "cr\r[error] x: Invalid argument.mkv",
                         "o\n[error] Error writing trailer of z: I-O error"};
  // The encoder echoes both names and lists the source's tags, as it does.
  encoder.Script(
      "say Input #0, matroska,webm, from '{source}':\n"
      "say   Metadata:\n"
      "say     title           : Unknown encoder\n"
      "say     comment         : Duration: 9:00:00, x: Invalid argument\n"
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
      "say     Metadata:\n"
      "say       handler_name    : Stream map '0:v:0' matches no streams\n"
      "say Output #0, mp4, to '{destination}':\n"
      "progress 3\noutput 6000\n");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Each name once as the source's, and once as the output folder's, where the encoder echoes
    // the name that it writes under.
    for (const bool folder : {false, true}) {
      batch.StartAfresh();
      const std::filesystem::path outputs = folder ? encoder.Outputs() / name : encoder.Outputs();
      std::error_code refused;
      std::filesystem::create_directories(outputs, refused);
      batch.outputFolder = PathToUtf8(outputs);
      const std::string source = encoder.Source(folder ? "plain.mkv" : name);
      // Some systems allow no colon in a name.
      if (refused || !std::filesystem::exists(Utf8ToPath(source))) continue;
      batch.AddRow(source);
      Run();
      EXPECT_EQ(batch.rows[0].outcome.kind, RowOutcomeKind::Converted) << batch.rows[0].status;
      EXPECT_EQ(batch.progressMaximum, 3);
    }
  }
}

TEST_F(ConversionRunTest, EachRowsLogIsKeptUnderANameNoOtherRowEverHasWhileTheProgramRuns) {
  // A window keeps a row's log until the row goes, over later batches: a later batch's log under
  // the same name would replace it, and be deleted with the row that had it first.
  encoder.Script(SuccessfulScript());
  batch.filesAtOnce = 2;
  batch.AddRow(encoder.Source("a.avi"));
  batch.AddRow(encoder.Source("b.avi"));
  std::set<std::filesystem::path> logs;
  for (int run = 0; run < 2; ++run) {
    Run();
    for (const auto& row : batch.rows) {
      EXPECT_TRUE(std::filesystem::exists(row.outcome.log)) << row.outcome.log;
      logs.insert(row.outcome.log);
    }
  }
  EXPECT_EQ(logs.size(), 4u);
}

TEST_F(ConversionRunTest, AStopStopsThisRunsEncoderAndNoOtherCopys) {
  // Another copy of the program converts with the same installation, at the same time.
  test::RecordedBatch otherBatch;
  otherBatch.outputFolder = PathToUtf8(encoder.Outputs() / "other");
  std::filesystem::create_directories(encoder.Outputs() / "other");
  otherBatch.AddRow(encoder.Source("other.avi"));
  RunPaths otherPaths = encoder.Paths();
  otherPaths.logFile = encoder.Sources() / "other-log.txt";
  System otherSystem;
  // The other copy's encoder says it has started, and works on until this run has stopped its
  // own; it writes its output only at the end, so an encoder that was killed leaves none.
  encoder.ScriptFor("other.avi", "arguments other-started.bin\n" + std::string(kDuration) +
                                     "progress 1\nawait stopped\noutput 6000\n");
  encoder.Script(std::string(kDuration) + "progress 1\nhang\n");
  std::thread copy([&] { otherBatch.Run(otherSystem, otherPaths); });
  while (!std::filesystem::exists(encoder.EncoderFolder() / "other-started.bin")) {
    test::SleepMilliseconds(5);
  }

  batch.AddRow(encoder.Source("mine.avi"));
  batch.onDispatch = [&] {
    if (batch.progressMaximum > 0 && !batch.Stopped()) batch.Stop();
  };
  Run();
  encoder.Release("stopped");
  copy.join();
  EXPECT_EQ(batch.rows[0].status, "Stopped");
  EXPECT_EQ(otherBatch.rows[0].status, "Converted");
}

TEST_F(ConversionRunTest, NothingStandsUnderTheFinalNameUntilTheOutputIsFinished) {
  // Left by programs that no longer run, and by one that still runs (this test holds it).
  const std::filesystem::path abandoned =
      encoder.Outputs() / "tesselbrook-unfinished-0123456789abcdef.part";
  const std::filesystem::path held =
      encoder.Outputs() / "tesselbrook-unfinished-fedcba9876543210.part";
  const std::filesystem::path lookalike = encoder.Outputs() / "tesselbrook-unfinished-mine.part";
  WriteFile(abandoned, "half a video");
  const std::unique_ptr<platform::HeldFile> hold = platform::CreateHeldFile(held);
  WriteFile(lookalike, "someone's own file");
  // The encoder works on until the test lets it end: first with its output unfinished, then
  // with it written whole; the test looks only while it works.
  encoder.Script(std::string(kDuration) +
                 "unfinished 6000\nawait looked\noutput 6000\narguments written.bin\n"
                 "await ended\n");
  batch.AddRow(encoder.Source("a.avi"));
  bool sawUnfinished = false;
  bool sawFinalName = false;
  bool letEnd = false;
  batch.onDispatch = [&] {
    if (letEnd) return;
    sawFinalName = sawFinalName || std::filesystem::exists(Output("a"));
    if (!sawUnfinished && encoder.UnfinishedOutputs().size() == 2) {
      sawUnfinished = true;
      encoder.Release("looked");
    }
    if (std::filesystem::exists(encoder.EncoderFolder() / "written.bin")) {
      letEnd = true;
      encoder.Release("ended");
    }
  };
  Run();
  EXPECT_EQ(batch.rows[0].status, "Converted");
  EXPECT_TRUE(sawUnfinished);
  EXPECT_FALSE(sawFinalName);
  EXPECT_EQ(std::filesystem::file_size(Output("a")), 6000u);
  EXPECT_EQ(encoder.UnfinishedOutputs(), std::vector<std::filesystem::path>{held});
  EXPECT_TRUE(std::filesystem::exists(lookalike));
}

TEST_F(ConversionRunTest, OutputNamesEqualIgnoringLetterCaseNeverShareAFile) {
  // Drives that ignore letter case hold one file for both spellings.
  std::filesystem::create_directories(encoder.Sources() / "one");
  std::filesystem::create_directories(encoder.Sources() / "two");
  encoder.Script(SuccessfulScript());
  batch.AddRow(encoder.Source("one/Holiday.avi"));
  batch.AddRow(encoder.Source("two/holiday.avi"));
  // A listed source that the next row's output would replace there.
  const std::filesystem::path listed = encoder.Outputs() / "converted-A.mp4";
  WriteFile(listed, "a video of its own");
  batch.AddRow(PathToUtf8(listed));
  batch.AddRow(encoder.Source("a.avi"));
  Run();
  EXPECT_EQ(batch.Statuses(), std::vector<std::string>(4, "Converted"));
  EXPECT_TRUE(std::filesystem::exists(Output("Holiday")));
  EXPECT_TRUE(std::filesystem::exists(Output("holiday (2)")));
  EXPECT_TRUE(std::filesystem::exists(Output("a (2)")));
  EXPECT_EQ(ReadFile(listed), "a video of its own");
}

// An output folder on a drive that holds at most 4 GB a file.
class FatDrive : public System {
  std::optional<std::uint64_t> LargestFileIn(const std::filesystem::path&) override {
    return 4294967295;
  }
};

// The encoder's arguments as the stand-in wrote them ("arguments FILE"); empty when it wrote none.
std::vector<std::string> WrittenArguments(const std::filesystem::path& file) {
  std::vector<std::string> arguments;
  if (!std::filesystem::exists(file)) return arguments;
  const std::string all = ReadFile(file);
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find('\0', at);
    arguments.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  std::filesystem::remove(file);
  return arguments;
}

std::string ValueOf(const std::vector<std::string>& arguments, const std::string& option) {
  const auto at = std::find(arguments.begin(), arguments.end(), option);
  return at == arguments.end() || at + 1 == arguments.end() ? std::string() : *(at + 1);
}

// The 1080p preset writes about 5.3 Mbit/s: two hours are about 4.8 GB, more than a FAT drive's
// 4 GB a file; at 3 Mbit/s (60 %, the least it goes down to), it holds under three hours.
TEST_F(ConversionRunTest, AFilmTooLongForTheDriveGetsALowerRateThatFitsOrIsRefusedAtOnce) {
  struct Case {
    const char* what;
    std::string script;
    const char* status;
    // The video rate the encoder was given; empty when none was started.
    const char* videoRate;
    std::optional<DriveFitNote> fit;
  };
  // A description that the row does not trust: the encoder's own duration is the first it knows.
  const std::string untrusted = "probe [info]   Stream #{input}:0(e\n";
  const Case cases[] = {
      {"two hours",
       "say   Duration: 02:00:00.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\n",
       "Converted", "4224000", DriveFitNote{4224000, 3000000}},
      // Refused before any encoder starts, with the rate it would have needed.
      {"four hours", "say   Duration: 04:00:00.00, start: 0.000000, bitrate: 900 kb/s\nhang\n",
       "Error: Too large for this drive (at most 4 GB per file)", "",
       DriveFitNote{1952000, 3000000}},
      {"four hours that only the conversion tells",
       untrusted + "say   Duration: 04:00:00.00, start: 0.000000, bitrate: 900 kb/s\nhang\n",
       "Error: Too large for this drive (at most 4 GB per file)", "5000000", std::nullopt},
      {"a file that reaches the limit all the same",
       std::string(kDuration) + "output 6000\nsay [error] av_interleaved_write_frame(): File too "
                                "large\nexit 1\n",
       "Error: Too large for this drive (at most 4 GB per file)", "5000000", std::nullopt},
      {"an hour and a half", "say   Duration: 01:30:00.00, start: 0.000000\noutput 6000\n",
       "Converted", "5000000", std::nullopt},
  };
  FatDrive fat;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(encoder.Outputs());
    batch.presetIndex = 0;
    encoder.Script("arguments started.bin\n" + c.script);
    batch.AddRow(encoder.Source("film.avi"));
    Run(fat);
    EXPECT_EQ(batch.rows[0].status, c.status);
    const std::vector<std::string> arguments =
        WrittenArguments(encoder.EncoderFolder() / "started.bin");
    EXPECT_EQ(ValueOf(arguments, "-b:v"), c.videoRate);
    EXPECT_EQ(batch.rows[0].outcome.log.empty(), std::string(c.videoRate).empty());
    EXPECT_EQ(batch.rows[0].outcome.fittedToDrive, c.fit);
    // The peak and the buffer lowered alike.
    if (!arguments.empty()) {
      EXPECT_EQ(ValueOf(arguments, "-maxrate"), std::to_string(3 * std::stoull(c.videoRate)));
    }
    EXPECT_EQ(encoder.RunningEncoders(), 0);
    EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
    std::filesystem::remove(Output("film"));
  }
}

// What the output keeps of its source: the picture's rate where the preset allows it, and a
// title, the source's own or else its name; a description the row cannot trust changes nothing.
TEST_F(ConversionRunTest, EachOutputKeepsItsSourcesFrameRateAndTitle) {
  struct Case {
    const char* source;
    std::string description;
    const char* frameRate;
    const char* title;
  };
  const std::string duration = "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 9 kb/s\n";
  const Case cases[] = {
      {"film.mkv",
       duration + "probe [info]   Stream #{input}:0: Video: h264, 23.98 fps, 23.98 tbr\n",
       "24000/1001", "title=film"},
      {"camcorder.mts",
       duration + "probe [info]   Stream #{input}:0: Video: h264, 50 fps, 50 tbr\n", "25",
       "title=camcorder"},
      {"Converted-old.mp4",
       duration + "probe [info]   Metadata:\nprobe [info]     title           : Holiday\n"
                  "probe [info]   Duration: 00:00:03.00, start: 0.000000, bitrate: 9 kb/s\n"
                  "probe [info]   Stream #{input}:0: Video: h264, 30 fps, 30 tbr\n",
       "29.970000", ""},
      {"broken.avi", duration + "probe [info]   Stream #{input}:0(e\n", "29.970000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    encoder.ScriptFor(c.source, c.description + "arguments started.bin\noutput 6000\n");
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(encoder.Outputs());
    batch.AddRow(encoder.Source(c.source));
    Run();
    EXPECT_EQ(batch.rows[0].status, "Converted");
    const auto arguments = WrittenArguments(encoder.EncoderFolder() / "started.bin");
    EXPECT_EQ(ValueOf(arguments, "-r"), c.frameRate);
    EXPECT_EQ(ValueOf(arguments, "-metadata"), c.title);
  }
}

TEST_F(ConversionRunTest, NoRowWritesOverAListedSourceHoweverTheFolderIsReached) {
  const std::filesystem::path link = encoder.Outputs() / "link to sources";
  std::error_code unsupported;
  std::filesystem::create_directory_symlink(encoder.Sources(), link, unsupported);
  if (unsupported) GTEST_SKIP() << "this system's library cannot create links";
  encoder.Script(SuccessfulScript());
  // The second row is the first row's output of an earlier conversion, listed as a source.
  batch.AddRow(encoder.Source("a.avi"));
  const std::string earlier = PathToUtf8(encoder.Sources() / "Converted-a.mp4");
  WriteFile(Utf8ToPath(earlier), "a video of its own");
  batch.AddRow(earlier);
  batch.outputFolder = PathToUtf8(link);
  Run();
  EXPECT_EQ(batch.Statuses(), (std::vector<std::string>{"Converted", "Converted"}));
  EXPECT_EQ(ReadFile(Utf8ToPath(earlier)), "a video of its own");
  EXPECT_TRUE(std::filesystem::exists(encoder.Sources() / "Converted-a (2).mp4"));
}

TEST_F(ConversionRunTest, ASourceThatIsNoFileOfDataIsAnErrorAndNoEncoderStarts) {
  encoder.Script("arguments started.bin\n" + SuccessfulScript());
  std::filesystem::create_directories(encoder.Sources() / "a folder.avi");
  batch.AddRow(PathToUtf8(encoder.Sources() / "a folder.avi"));
  // A device that never ends, where the system has one.
  const bool withDevice = std::filesystem::exists("/dev/zero");
  if (withDevice) batch.AddRow("/dev/zero");
  // Lists of other files, which the encoder would open in its stead.
  WriteFile(encoder.Sources() / "list.mkv", "ffconcat version 1.0\nfile a.avi\n");
  WriteFile(encoder.Sources() / "playlist.mp4", "\xEF\xBB\xBF#EXTM3U\n#EXTINF:10,\na.avi\n");
  // A DASH manifest as the encoder reads it: written in small letters, after a long comment.
  WriteFile(encoder.Sources() / "manifest.mp4",
            "<!--" + std::string(300000, ' ') +
                "-->\n<mpd profiles=\"urn:mpeg:dash:profile:isoff-live:2011\"></mpd>\n");
  batch.AddRow(PathToUtf8(encoder.Sources() / "list.mkv"));
  batch.AddRow(PathToUtf8(encoder.Sources() / "playlist.mp4"));
  batch.AddRow(PathToUtf8(encoder.Sources() / "manifest.mp4"));
  batch.AddRow(encoder.Source("a.avi"));
  Run();
  std::vector<std::string> expected(withDevice ? 5 : 4, "Error: Not a video file");
  expected.push_back("Converted");
  EXPECT_EQ(batch.Statuses(), expected);
  EXPECT_TRUE(std::filesystem::exists(encoder.EncoderFolder() / "started.bin"));
  std::filesystem::remove(encoder.EncoderFolder() / "started.bin");
}

// A log of a given size made up as it is read: a film's worth of progress lines, then an error.
class HugeLog : public System {
 public:
  HugeLog(std::filesystem::path log, std::uint64_t size) : log_(std::move(log)), size_(size) {}
  std::uint64_t largestRead = 0;

  std::int64_t FileSizeOf(const std::filesystem::path& file) override {
    return file == log_ ? static_cast<std::int64_t>(size_) : System::FileSizeOf(file);
  }
  std::string ReadFileBytes(const std::filesystem::path& file, std::uint64_t offset,
                            std::uint64_t maxBytes) override {
    if (file != log_) return System::ReadFileBytes(file, offset, maxBytes);
    static const std::string line =
        "frame=  100 fps= 25 q=28.0 size=  64kB time=00:00:04.00 bitrate= 512.0kbits/s\r";
    static const std::string header =
        "  Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n";
    static const std::string end = "\nout.mp4: Invalid argument\n";
    if (offset >= size_) return {};
    const std::uint64_t count = std::min(maxBytes, size_ - offset);
    largestRead = std::max(largestRead, count);
    // The header, the lines and the end, each as far as it reaches into [offset, offset + count).
    std::string bytes;
    bytes.reserve(count);
    const std::uint64_t linesEnd = size_ - end.size();
    for (std::uint64_t at = offset; at < offset + count;) {
      const std::uint64_t wanted = offset + count - at;
      std::string_view piece;
      if (at < header.size()) {
        piece = std::string_view(header).substr(at);
      } else if (at >= linesEnd) {
        piece = std::string_view(end).substr(at - linesEnd);
      } else {
        piece = std::string_view(line).substr((at - header.size()) % line.size());
        piece = piece.substr(0, std::min<std::uint64_t>(piece.size(), linesEnd - at));
      }
      piece = piece.substr(0, std::min<std::uint64_t>(piece.size(), wanted));
      bytes += piece;
      at += piece.size();
    }
    return bytes;
  }

 private:
  std::filesystem::path log_;
  std::uint64_t size_;
};

TEST_F(ConversionRunTest, TheFinalScanReadsAHugeLogInPiecesAndFindsItsEnd) {
  HugeLog huge(encoder.LogFile(), 48u << 20);
  encoder.Script(SuccessfulScript());
  batch.AddRow(encoder.Source("a.avi"));
  batch.AddRow(encoder.Source("b.avi"));
  Run(huge);
  EXPECT_EQ(batch.Statuses(),
            (std::vector<std::string>{"Error: Invalid argument", "Error: Invalid argument"}));
  EXPECT_LE(huge.largestRead, 1u << 20);
}

}  // namespace
}  // namespace tb
