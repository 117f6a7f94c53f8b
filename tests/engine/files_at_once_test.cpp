// Several rows converting at once against the stand-in encoder: real processes side by side, a
// real file system, the events recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "engine/conversion_run.h"
#include "engine/encoder_arguments.h"
#include "platform/file_names.h"
#include "tests/support/recorded_batch.h"
#include "tests/support/stand_in_encoder.h"

namespace tb {
namespace {

using test::ReadFile;

// Echoes the source, as the encoder does, so that a kept log shows whose it is.
constexpr const char* kEcho = "say Input #0, avi, from '{source}':\n";
// The stop test waits for two DurationKnown events before it acts, and this line is what brings
// them about, so its script holds it too.
constexpr const char* kDuration =
    "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n";

// Waits, once it has begun, until the test lets the rows go on (ReleaseOnceStarted).
std::string SlowConversion() {
  // The word after await has to be the one that ReleaseOnceStarted releases. The 6000 bytes of
  // output are the size looked for in a finished file.
  return std::string(kEcho) + kDuration +
         "progress 1\nawait started\nprogress 2\nprogress 3\noutput 6000\n";
}

class FilesAtOnceTest : public ::testing::Test {
 protected:
  FilesAtOnceTest() { batch.outputFolder = PathToUtf8(encoder.Outputs()); }

  void Run() { batch.Run(system, encoder.Paths()); }

  // The slow conversions go on once that many rows have started, so that they run side by side
  // however slowly each starts.
  void ReleaseOnceStarted(const test::StandInEncoder& stand_in, long rows) {
    batch.onDispatch = [this, &stand_in, rows, released = false]() mutable {
      // Counts starts, not rows still running, so a row that fails early counts as well. The
      // number asked for must be within the batch's reach, since the slow rows already started
      // hold their places until the release.
      if (released || std::count_if(batch.events.begin(), batch.events.end(), [](auto& event) {
                        return event.starts_with("RowStarted");
                      }) < rows) {
        return;
      }
      stand_in.Release("started");
      released = true;
    };
  }

  // The most rows between RowStarted and RowFinished at one time.
  int MostAtOnce() const {
    // The sequence start 0, start 1, finish 0, start 2 counts 1, 2, 1, 2 and so gives 2.
    int running = 0;
    int most = 0;
    for (const std::string& event : batch.events) {
      if (event.starts_with("RowStarted")) most = std::max(most, ++running);
      if (event.starts_with("RowFinished")) --running;
    }
    return most;
  }

  std::vector<std::string> StartOrder() const {
    std::vector<std::string> started;
    for (const std::string& event : batch.events) {
      // Drops the eleven characters of "RowStarted " and keeps the row number as text, so
      // "RowStarted 2" gives "2".
      if (event.starts_with("RowStarted")) started.push_back(event.substr(11));
    }
    return started;
  }

  test::StandInEncoder encoder;
  test::RecordedBatch batch;
  System system;
};

// The slow rows are held until as many have started as the limit and the list allow, so the
// overlap is certain and not a matter of timing.
TEST_F(FilesAtOnceTest, RowsRunSideBySideInListOrderEachWithItsOwnOutcomeLogAndName) {
  struct Case {
    const char* what;
    int filesAtOnce;
    std::vector<std::string> sources;
    // Scripts of single sources, by file name; the others convert slowly and well.
    std::map<std::string, std::string> scripts;
    std::vector<std::string> statuses;
    // The outputs' names; no two rows may share one, running at once or not.
    std::vector<std::string> outputs;
  };
  // Has no await, so this row can end while its neighbour is still held. It writes output before
  // it fails, and the status expected for it keeps just the text after "x: ".
  const std::string failing =
      std::string(kEcho) + kDuration + "output 6000\nsay x: Invalid argument\nexit 1\n";
  // In the first case A.avi becomes "A (3)" although the earlier two are spelt with a small
  // letter: names that differ in case alone count as the same. The failing row's empty output name
  // skips the checks on its file.
  const Case cases[] = {
      {"two at once, with names that would collide",
       2,
       {"one/a.avi", "two/a.avi", "three/A.avi", "b.avi"},
       {},
       std::vector<std::string>(4, "Converted"),
       {"Converted-a.mp4", "Converted-a (2).mp4", "Converted-A (3).mp4", "Converted-b.mp4"}},
      {"more at once than there are rows",
       8,
       {"a.avi", "b.avi", "c.avi"},
       {},
       std::vector<std::string>(3, "Converted"),
       {"Converted-a.mp4", "Converted-b.mp4", "Converted-c.mp4"}},
      {"a failing row beside converting ones",
       2,
       {"a.avi", "b.avi", "c.avi"},
       {{"b.avi", failing}},
       {"Converted", "Error: Invalid argument", "Converted"},
       {"Converted-a.mp4", "", "Converted-c.mp4"}},
      {"a source without sound, converted again with a silent track beside another row",
       2,
       {"silent.avi", "b.avi"},
       {{"silent.avi", "silent\n" + SlowConversion()}},
       {"Converted", "Converted"},
       {"Converted-silent.mp4", "Converted-b.mp4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StandInEncoder stand_in;
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(stand_in.Outputs());
    batch.filesAtOnce = c.filesAtOnce;
    stand_in.Script(SlowConversion());
    for (const auto& [name, script] : c.scripts) stand_in.ScriptFor(name, script);
    // With a limit of 8 and three sources this waits for 3 starts; waiting for 8 would leave the
    // three held. The explicit long is needed because an int and a size_t give std::min no common
    // type.
    ReleaseOnceStarted(stand_in, std::min<long>(c.filesAtOnce, c.sources.size()));
    for (const std::string& source : c.sources) {
      const std::filesystem::path folder = (stand_in.Sources() / Utf8ToPath(source)).parent_path();
      std::filesystem::create_directories(folder);
      batch.AddRow(stand_in.Source(source));
    }
    batch.Run(system, stand_in.Paths());

    const int rows = static_cast<int>(c.sources.size());
    EXPECT_EQ(batch.Statuses(), c.statuses);
    EXPECT_EQ(MostAtOnce(), std::min(c.filesAtOnce, rows));
    std::vector<std::string> inOrder;
    for (int row = 0; row < rows; ++row) inOrder.push_back(std::to_string(row));
    // Compared whole, so a second start of a row would show, even of the one converted again with
    // a silent track.
    EXPECT_EQ(StartOrder(), inOrder);
    ASSERT_FALSE(batch.events.empty());
    EXPECT_EQ(batch.events.back(), "BatchFinished");
    EXPECT_EQ(std::count(batch.events.begin(), batch.events.end(), "BatchFinished"), 1);

    std::set<std::filesystem::path> logs;
    for (int row = 0; row < rows; ++row) {
      SCOPED_TRACE(c.sources[row]);
      // Each row's events in their order: started, perhaps its duration, its outcome once.
      const std::vector<std::string> own = test::EventsOfRow(batch.events, row);
      ASSERT_GE(own.size(), 2u);
      EXPECT_EQ(own.front(), "RowStarted " + std::to_string(row));
      EXPECT_EQ(own.back(), "RowFinished " + std::to_string(row) + " " + c.statuses[row]);
      EXPECT_LE(own.size(), 3u);
      // Its own log, kept under a name of its own, written by its own encoder alone.
      const RowOutcome& outcome = batch.rows[row].outcome;
      // The second member tells whether the path was new to the set, so two rows sharing one log
      // fail here.
      EXPECT_TRUE(logs.insert(outcome.log).second) << outcome.log;
      const std::string log = ReadFile(outcome.log);
      for (int other = 0; other < rows; ++other) {
        // The quotes are those that kEcho puts round the source, so a caption is matched whole and
        // not as part of a longer path.
        const bool own = log.find("'" + batch.rows[other].caption + "'") != std::string::npos;
        EXPECT_EQ(own, other == row) << log;
      }
      if (c.outputs[row].empty()) continue;
      EXPECT_EQ(outcome.destination, stand_in.Outputs() / Utf8ToPath(c.outputs[row]));
      EXPECT_EQ(std::filesystem::file_size(outcome.destination), 6000u);
    }
    EXPECT_TRUE(stand_in.UnfinishedOutputs().empty());
    EXPECT_EQ(stand_in.RunningEncoders(), 0);
  }
}

// Two hanging encoders fill both places, so the third and fourth rows could begin only if ending
// the first two let them.
TEST_F(FilesAtOnceTest, StopAndTheCloseEndEveryRunningRowAndStartNoOther) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "the close" : "Stop");
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(encoder.Outputs());
    batch.filesAtOnce = 2;
    // After hang the encoder does not end by itself, so the batch returns only through the stop or
    // the close. The output comes before it, so that a partly written file can be there to delete.
    encoder.Script(std::string(kDuration) + "output 6000\nprogress 1\nhang\n");
    for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi"})
      batch.AddRow(encoder.Source(name));
    batch.onDispatch = [&] {
      if (batch.StopOrCloseCame()) return;
      // Both encoders must have told their duration first, so that the request meets two rows that
      // are really running.
      if (std::count_if(batch.events.begin(), batch.events.end(), [](const std::string& event) {
            return event.starts_with("DurationKnown");
          }) < 2) {
        return;
      }
      close ? batch.Close() : batch.Stop();
    };
    Run();
    // The rows not started keep their status and were told nothing.
    EXPECT_EQ(batch.Statuses(),
              (std::vector<std::string>{"Stopped", "Stopped", "Ready...", "Ready..."}));
    EXPECT_TRUE(test::EventsOfRow(batch.events, 2).empty());
    EXPECT_TRUE(test::EventsOfRow(batch.events, 3).empty());
    // Every encoder is gone and every unfinished output deleted once the batch has returned.
    EXPECT_EQ(encoder.RunningEncoders(), 0);
    EXPECT_TRUE(encoder.UnfinishedOutputs().empty());
    EXPECT_TRUE(std::filesystem::is_empty(encoder.Outputs()));
    EXPECT_EQ(batch.events.back(), "BatchFinished");
  }
}

TEST_F(FilesAtOnceTest, ARowThatGetsNoThreadFailsWithTheCauseAndTheOthersGoOn) {
  // Refuses the threads whose turns are listed, as a system out of threads does.
  class OutOfThreads : public System {
   public:
    explicit OutOfThreads(std::set<int> refused) : refused_(std::move(refused)) {}
    std::thread StartThread(std::function<void()> work) override {
      // Turns count from 0 and a refused one counts as well: with {1} the first call starts a
      // thread, the second throws and the third starts one again.
      if (refused_.contains(asked_++)) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      return System::StartThread(std::move(work));
    }

   private:
    std::set<int> refused_;
    int asked_ = 0;
  };
  const std::string refused =
      "Error: no thread could be started for the file: Resource temporarily unavailable";
  struct Case {
    std::set<int> refused;
    std::vector<std::string> statuses;
  };
  // With only turn 1 refused, rows 0 and 2 still make the two starts that the release waits for.
  // With all three refused no conversion runs, so nothing waits for it.
  const Case cases[] = {
      {{1}, {"Converted", refused, "Converted"}},
      {{0, 1, 2}, {refused, refused, refused}},
  };
  for (const Case& c : cases) {
    test::StandInEncoder stand_in;
    batch.StartAfresh();
    batch.outputFolder = PathToUtf8(stand_in.Outputs());
    batch.filesAtOnce = 2;
    stand_in.Script(SlowConversion());
    ReleaseOnceStarted(stand_in, 2);
    // Sources of one name: the row after the refused one still takes its name in turn.
    for (const char* folder : {"one", "two", "three"}) {
      std::filesystem::create_directories(stand_in.Sources() / folder);
      batch.AddRow(stand_in.Source(std::string(folder) + "/a.avi"));
    }
    OutOfThreads system(c.refused);
    batch.Run(system, stand_in.Paths());
    EXPECT_EQ(batch.Statuses(), c.statuses);
    EXPECT_EQ(batch.events.back(), "BatchFinished");
    EXPECT_EQ(stand_in.RunningEncoders(), 0);
  }
}

TEST_F(FilesAtOnceTest, EveryEventIsToldOnTheCallingThreadAndOneFileAtATimeInTurn) {
  // Notes the thread of every call.
  struct CallingThread : test::RecordedBatch {
    // Each override notes the thread and then hands on to RecordedBatch, which keeps the events
    // compared below. The set must end up with one id, the test's own.
    std::set<std::thread::id> threads;
    void RowStarted(int row) override {
      threads.insert(std::this_thread::get_id());
      RecordedBatch::RowStarted(row);
    }
    void DurationKnown(int row, int seconds) override {
      threads.insert(std::this_thread::get_id());
      RecordedBatch::DurationKnown(row, seconds);
    }
    void ProgressChanged(int row, int seconds) override {
      threads.insert(std::this_thread::get_id());
      RecordedBatch::ProgressChanged(row, seconds);
    }
    void RowFinished(int row, const RowOutcome& outcome) override {
      threads.insert(std::this_thread::get_id());
      RecordedBatch::RowFinished(row, outcome);
    }
    void BatchEstimated(const BatchEstimate& estimate) override {
      threads.insert(std::this_thread::get_id());
      RecordedBatch::BatchEstimated(estimate);
    }
  };
  for (const int filesAtOnce : {1, 2}) {
    SCOPED_TRACE(filesAtOnce);
    CallingThread batch;
    batch.outputFolder = PathToUtf8(encoder.Outputs());
    batch.filesAtOnce = filesAtOnce;
    encoder.Script(test::SuccessfulScript());
    batch.AddRow(encoder.Source("a.avi"));
    batch.AddRow(encoder.Source("b.avi"));
    batch.Run(system, encoder.Paths());
    EXPECT_EQ(batch.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    // With two rows at once their events may mix, so the exact sequence is checked for one at a
    // time alone.
    if (filesAtOnce > 1) continue;
    std::vector<std::string> told;
    for (const std::string& event : batch.events) {
      if (!event.starts_with("ProgressChanged")) told.push_back(event);
    }
    EXPECT_EQ(told,
              (std::vector<std::string>{
                  "RowStarted 0", "DurationKnown 0 3", "RowFinished 0 Converted", "RowStarted 1",
                  "DurationKnown 1 3", "RowFinished 1 Converted", "BatchFinished"}));
  }
}

TEST(EncoderThreads, EncodersSideBySideShareTheProcessorsAndOneAloneChooses) {
  struct Case {
    int encoders;
    int processors;
    int threads;
  };
  // The processors are divided by the encoders and rounded down, 16 by 3 giving 5, but not below
  // 1: 2 by 4 still gives 1. A single encoder gets 0, with which FFmpeg picks the number itself.
  for (const Case& c : {Case{1, 16, 0}, Case{2, 2, 1}, Case{2, 16, 8}, Case{3, 16, 5},
                        Case{4, 2, 1}, Case{2, 1, 1}}) {
    EXPECT_EQ(EncoderThreads(c.encoders, c.processors), c.threads)
        << c.encoders << " at once on " << c.processors;
  }
  // Gives the word after -threads, or empty text when none follows, and checks on the way that the
  // option stands once and the destination stays last.
  const auto threadsOf = [](int threads) {
    const std::vector<std::string> arguments =
        EncoderArguments(1, "/v/a.avi", "/out/a.mp4", SourceSound::Present, threads);
    const auto option = std::find(arguments.begin(), arguments.end(), "-threads");
    EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "-threads"), 1);
    EXPECT_EQ(arguments.back(), "/out/a.mp4");
    return option + 1 < arguments.end() ? *(option + 1) : std::string();
  };
  EXPECT_EQ(threadsOf(0), "0");
  EXPECT_EQ(threadsOf(3), "3");
  EXPECT_EQ(EncoderArguments(1, "/v/a.avi", "/out/a.mp4", SourceSound::Present, 0),
            EncoderArguments(1, "/v/a.avi", "/out/a.mp4", SourceSound::Present));
}

}  // namespace
}  // namespace tb
