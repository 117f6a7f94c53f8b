// A batch driven against the stand-in encoder: real processes, a real file system, a fake window.

#include "engine/conversion_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <system_error>

#include "tests/support/fake_window.h"
#include "tests/support/stand_in_encoder.h"
#include "util/file_names.h"

namespace tb {
namespace {

using test::ReadFile;
using test::SuccessfulScript;
using test::WriteFile;

constexpr const char* kDuration =
    "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n";

class ConversionRunTest : public ::testing::Test {
 protected:
  ConversionRunTest() { window.outputFolder = PathToUtf8(encoder.Outputs()); }

  ConversionRun& Run(System& system) {
    run = std::make_unique<ConversionRun>(window, system, endOfBatch, encoder.Paths());
    run->btnConvertClick();
    return *run;
  }
  ConversionRun& Run() { return Run(system); }

  std::filesystem::path Output(const std::string& baseName) const {
    return encoder.Outputs() / Utf8ToPath("Converted-" + baseName + ".mp4");
  }
  void MakeSoundFile() const { WriteFile(encoder.Paths().soundFile, "RIFF"); }

  test::StandInEncoder encoder;
  test::FakeWindow window;
  System system;
  test::RecordingEndOfBatch endOfBatch;
  std::unique_ptr<ConversionRun> run;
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
    window = test::FakeWindow();
    window.playSound = window.shutdown = true;
    MakeSoundFile();
    if (c.withRow) window.AddRow(encoder.Source("a.avi"));
    window.outputFolder = c.folder;
    const auto buttonsBefore = window.buttons;
    Run();
    EXPECT_EQ(window.refusals, std::vector<std::string>{c.refusal});
    EXPECT_EQ(window.buttons, buttonsBefore);
    EXPECT_EQ(window.dispatches, 0);
    EXPECT_TRUE(endOfBatch.actions.empty());
    if (c.withRow) {
      EXPECT_EQ(window.rows[0].status, "Ready...");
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
    bool outputStays;
  };
  const Case cases[] = {
      {"a conversion", SuccessfulScript(6000), true, 0, "Converted", true},
      {"an output of 5000 bytes", SuccessfulScript(5000), true, 0,
       "Error: Cannot convert this file", false},
      {"an output of 5001 bytes", SuccessfulScript(5001), true, 0, "Converted", true},
      {"a missing source", SuccessfulScript(), false, 0, "Error: Cannot convert this file", false},
      {"a missing source with an earlier output", SuccessfulScript(), false, 6000,
       "Error: Cannot find the file", true},
      {"an error at start-up and no output",
       "say in.avi: Invalid data found when processing input\nhang", true, 0,
       "Error: Cannot convert this file", false},
      {"an output and a known error",
       std::string(kDuration) + "output 6000\nsay out.mp4: Invalid argument", true, 0,
       "Error: Invalid argument", true},
      {"an unknown duration, which outranks an error",
       "output 6000\nsay   Duration: N/A, start: 0\nsay Unknown encoder 'x'\nhang", true, 0,
       "Error: DURATION_UNKNOWN", true},
      {"a duration line without its comma", "output 6000\nsay   Duration: 00:00:03.00\nhang", true,
       0, "Error: DURATION_EMPTY", true},
      {"a duration that is no time", "output 6000\nsay   Duration: 1:2, start: 0\nhang", true, 0,
       "Error: DURATION_EMPTY", true},
      {"an encoder that ends without a duration", "say Unrecognized option 'x'.\nexit 1", true, 0,
       "Error: Cannot convert this file", false},
      {"an encoder that ends without a duration, with an earlier output",
       "say Unrecognized option 'x'.\nexit 1", true, 6000, "Error: DURATION_EMPTY", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StandInEncoder stand_in;
    window = test::FakeWindow();
    window.outputFolder = PathToUtf8(stand_in.Outputs());
    const std::string source =
        c.sourceExists ? stand_in.Source("clip.avi") : PathToUtf8(stand_in.Sources() / "clip.avi");
    const std::filesystem::path output = stand_in.Outputs() / "Converted-clip.mp4";
    if (c.earlierOutput) WriteFile(output, std::string(c.earlierOutput, 'e'));
    stand_in.Script(c.script);
    window.AddRow(source);
    ConversionRun batch(window, system, endOfBatch, stand_in.Paths());
    batch.btnConvertClick();
    EXPECT_EQ(window.rows[0].status, c.status);
    EXPECT_EQ(std::filesystem::exists(output), c.outputStays);
    EXPECT_EQ(stand_in.RunningEncoders(), 0);
    if (c.sourceExists) {
      EXPECT_EQ(ReadFile(source), "not really a video");
    }
  }
}

TEST_F(ConversionRunTest, AnEncoderThatCannotStartLeavesTheDecisionToTheOutput) {
  class RefusingStart : public System {
    std::optional<platform::ChildProcess> StartProcess(const platform::ProcessLaunch&) override {
      return std::nullopt;
    }
  } refusing;
  window.AddRow(encoder.Source("a.avi"));
  window.AddRow(encoder.Source("b.avi"));
  WriteFile(Output("b"), std::string(6000, 'e'));
  WriteFile(encoder.LogFile(), "out.mp4: Invalid argument");
  Run(refusing);
  // The log was deleted at the row's start, so the final scan finds nothing.
  EXPECT_EQ(window.Statuses(),
            (std::vector<std::string>{"Error: Cannot convert this file", "Converted"}));
}

TEST_F(ConversionRunTest, FollowsTheDurationAndTheProgressAndResetsTheBarPerRow) {
  encoder.Script(std::string(kDuration) +
                 "progress 1\nsleep 30\nprogress 2\nsleep 30\nprogress 3\noutput 6000\n");
  window.AddRow(encoder.Source("a.avi"));
  Run();
  EXPECT_EQ(window.rows[0].statusHistory, (std::vector<std::string>{"Converting...", "Converted"}));
  EXPECT_EQ(window.progressMaximum, 3);
  ASSERT_GE(window.progressPositions.size(), 3u);
  EXPECT_EQ(window.progressPositions.front(), 0);
  EXPECT_NE(std::find(window.progressPositions.begin(), window.progressPositions.end(), 3),
            window.progressPositions.end());
  EXPECT_EQ(window.progressPositions.back(), 0);
}

TEST_F(ConversionRunTest, StopEndsTheCurrentRowDeletesItsOutputAndKeepsTheRest) {
  encoder.Script(std::string(kDuration) + "output 6000\nprogress 1\nhang\n");
  window.AddRow(encoder.Source("a.avi"));
  window.AddRow(encoder.Source("b.avi"));
  window.playSound = window.shutdown = true;
  MakeSoundFile();
  std::map<RunButton, bool> whileRunning, afterStop;
  window.onDispatch = [&] {
    if (window.progressMaximum <= 0) return;
    if (whileRunning.empty()) {
      whileRunning = window.buttons;
      run->btnStopClick();
    } else if (afterStop.empty()) {
      afterStop = window.buttons;
    }
  };
  Run();
  EXPECT_EQ(window.Statuses(), (std::vector<std::string>{"Stopped", "Ready..."}));
  EXPECT_FALSE(std::filesystem::exists(Output("a")));
  EXPECT_EQ(encoder.RunningEncoders(), 0);
  using enum RunButton;
  EXPECT_EQ(
      whileRunning,
      (std::map<RunButton, bool>{
          {AddFiles, false}, {Convert, false}, {Remove, false}, {ClearAll, false}, {Stop, true}}));
  EXPECT_EQ(
      afterStop,
      (std::map<RunButton, bool>{
          {AddFiles, true}, {Convert, true}, {Remove, false}, {ClearAll, false}, {Stop, false}}));
  EXPECT_EQ(
      window.buttons,
      (std::map<RunButton, bool>{
          {AddFiles, true}, {Convert, true}, {Remove, true}, {ClearAll, true}, {Stop, false}}));
  EXPECT_EQ(endOfBatch.actions,
            (std::vector<std::string>{"shutdown", "sound music-box-big-daddy.wav"}));
}

TEST_F(ConversionRunTest, StopAfterTheEncoderHasEndedStillDeletesTheFinishedOutput) {
  encoder.Script(SuccessfulScript(6000));
  window.AddRow(encoder.Source("a.avi"));
  window.onDispatch = [&] {
    if (!run->IsStopped && encoder.RunningEncoders() == 0 && std::filesystem::exists(Output("a"))) {
      run->btnStopClick();
    }
  };
  Run();
  EXPECT_EQ(window.rows[0].status, "Stopped");
  EXPECT_FALSE(std::filesystem::exists(Output("a")));
}

TEST_F(ConversionRunTest, StopWhileTheEncoderNeverTellsItsDurationStillStops) {
  encoder.Script("say waiting for nothing\nhang\n");
  window.AddRow(encoder.Source("a.avi"));
  window.onDispatch = [&] {
    if (window.dispatches == 50) run->btnStopClick();
  };
  Run();
  EXPECT_EQ(window.rows[0].status, "Stopped");
  EXPECT_EQ(encoder.RunningEncoders(), 0);
}

// Notes when the run itself has seen the encoder end.
class EndWatchingSystem : public System {
 public:
  bool sawEnd = false;
  bool IsProcessRunning(platform::ChildProcess& child) override {
    const bool running = System::IsProcessRunning(child);
    sawEnd = sawEnd || !running;
    return running;
  }
};

TEST_F(ConversionRunTest, TheCloseStopsTheEncoderAndStartsNoFurtherRow) {
  struct Case {
    const char* what;
    bool closeCommand;   // the exact close command, or any other quit
    bool whileEncoding;  // or once the encoder has ended
    const char* status;
  };
  const Case cases[] = {
      {"the close command while encoding", true, true, "Stopped"},
      {"another quit while encoding", false, true, "Stopped"},
      {"the close command after the encoder ended", true, false, "Converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window = test::FakeWindow();
    window.outputFolder = PathToUtf8(encoder.Outputs());
    window.shutdown = true;
    encoder.Script(std::string(kDuration) + "output 6000\nprogress 1\n" +
                   (c.whileEncoding ? "hang\n" : ""));
    window.AddRow(encoder.Source("a.avi"));
    window.AddRow(encoder.Source("b.avi"));
    endOfBatch.actions.clear();
    EndWatchingSystem watching;
    window.onDispatch = [&] {
      if (window.terminated || window.rows[0].status != "Converting...") return;
      if (c.whileEncoding ? window.progressMaximum <= 0 : !watching.sawEnd) return;
      if (c.closeCommand) run->NoteCloseCommand();
      window.terminated = true;
    };
    Run(watching);
    EXPECT_EQ(encoder.RunningEncoders(), 0);
    EXPECT_EQ(window.Statuses(), (std::vector<std::string>{c.status, "Ready..."}));
    EXPECT_EQ(std::filesystem::exists(Output("a")), std::string(c.status) == "Converted");
    EXPECT_EQ(endOfBatch.actions, std::vector<std::string>{"shutdown"});
  }
}

// The path-based stop fails once; stopping our own encoder by its id then works.
class FailingTermination : public System {
 public:
  bool TerminateProcessById(std::uint32_t id) override {
    if (!failed_) {
      failed_ = true;
      throw std::system_error(std::make_error_code(std::errc::operation_not_permitted),
                              "Cannot stop process " + std::to_string(id));
    }
    return System::TerminateProcessById(id);
  }

 private:
  bool failed_ = false;
};

class UnreadableLog : public System {
 public:
  std::string ReadFileBytes(const std::filesystem::path&, std::uint64_t) override {
    throw std::system_error(std::make_error_code(std::errc::permission_denied),
                            "Cannot open file \"log\"");
  }
};

TEST_F(ConversionRunTest, AnErrorInsideTheRunEndsTheBatchCleanly) {
  FailingTermination failingTermination;
  UnreadableLog unreadableLog;
  struct Case {
    const char* what;
    System& system;
    std::string script;
    const char* message;
  };
  const Case cases[] = {
      {"a termination that fails", failingTermination,
       "output 6000\nsay x: Invalid argument\n" + std::string(kDuration) + "hang\n",
       "Cannot stop process"},
      {"a log that cannot be read", unreadableLog, std::string(kDuration) + "output 6000\nhang\n",
       "Cannot open file \"log\": Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window = test::FakeWindow();
    window.outputFolder = PathToUtf8(encoder.Outputs());
    window.shutdown = window.playSound = true;
    MakeSoundFile();
    encoder.Script(c.script);
    window.AddRow(encoder.Source("a.avi"));
    window.AddRow(encoder.Source("b.avi"));
    endOfBatch.actions.clear();
    Run(c.system);
    EXPECT_EQ(encoder.RunningEncoders(), 0);
    EXPECT_TRUE(window.rows[0].status.starts_with(std::string("Error: ") + c.message))
        << window.rows[0].status;
    EXPECT_EQ(window.rows[1].status, "Ready...");
    EXPECT_FALSE(std::filesystem::exists(Output("a")));
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_TRUE(window.errors[0].starts_with(std::string("Tesselbrook: ") + c.message));
    EXPECT_TRUE(window.errors[0].ends_with("."));
    EXPECT_TRUE(endOfBatch.actions.empty());
    EXPECT_TRUE(window.buttons[RunButton::Convert] && window.buttons[RunButton::Remove] &&
                !window.buttons[RunButton::Stop]);
    EXPECT_FALSE(run->BatchRunning());
  }
}

TEST_F(ConversionRunTest, ConvertDuringABatchStartsNoSecondBatchAndAnotherConvertRedoesAll) {
  encoder.Script(SuccessfulScript());
  window.AddRow(encoder.Source("a.avi"));
  window.AddRow(encoder.Source("b.avi"));
  window.onDispatch = [&] { run->btnConvertClick(); };
  Run();
  const std::vector<std::string> once = {"Converting...", "Converted"};
  EXPECT_EQ(window.rows[0].statusHistory, once);
  EXPECT_EQ(window.rows[1].statusHistory, once);

  window.onDispatch = nullptr;
  run->btnConvertClick();
  EXPECT_EQ(window.rows[0].statusHistory.size(), 4u);
  EXPECT_EQ(window.Statuses(), (std::vector<std::string>{"Converted", "Converted"}));
}

TEST_F(ConversionRunTest, RowsNeverWriteOverEachOtherOrOverAListedSource) {
  std::filesystem::create_directories(encoder.Sources() / "other");
  encoder.Script(SuccessfulScript());
  // An output left by an earlier batch is overwritten, as always.
  WriteFile(Output("a"), "an earlier batch's output");
  const std::string listedOutput = PathToUtf8(Output("b"));
  WriteFile(Output("b"), "a source that happens to live in the output folder");
  window.AddRow(encoder.Source("a.avi"));
  window.AddRow(encoder.Source("a.mkv"));
  window.AddRow(encoder.Source("other/a.avi"));
  window.AddRow(encoder.Source("b.avi"));
  window.AddRow(listedOutput);
  Run();
  EXPECT_EQ(window.Statuses(), std::vector<std::string>(5, "Converted"));
  for (const char* name : {"a", "a (2)", "a (3)", "b (2)", "Converted-b"}) {
    EXPECT_EQ(ReadFile(Output(name)), std::string(6000, 'x')) << name;
  }
  EXPECT_EQ(ReadFile(listedOutput), "a source that happens to live in the output folder");
}

TEST_F(ConversionRunTest, AFolderThatVanishesMidBatchFailsOnlyTheRowsAfterIt) {
  encoder.Script(SuccessfulScript());
  window.AddRow(encoder.Source("a.avi"));
  window.AddRow(encoder.Source("b.avi"));
  const std::filesystem::path vanishing = encoder.Outputs() / "vanishing";
  std::filesystem::create_directory(vanishing);
  window.outputFolder = PathToUtf8(vanishing);
  window.onDispatch = [&] {
    if (window.rows[0].status == "Converted") std::filesystem::remove_all(vanishing);
  };
  Run();
  EXPECT_EQ(window.Statuses(),
            (std::vector<std::string>{"Converted", "Error: Cannot convert this file"}));
}

TEST_F(ConversionRunTest, TheOptionsAreReadWhenTheBatchEnds) {
  encoder.Script(SuccessfulScript());
  window.AddRow(encoder.Source("a.avi"));
  window.playSound = true;  // but there is no sound file
  window.onDispatch = [&] { window.shutdown = true; };
  Run();
  EXPECT_EQ(endOfBatch.actions, std::vector<std::string>{"shutdown"});
}

}  // namespace
}  // namespace tb
