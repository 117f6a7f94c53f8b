/*
 * Plays an invented batch into a real MainWindow without running an encoder. SampleBatchIn turns
 * the fixed rows into paths and sizes, ShowSampleBatch lists them and sends the events up to the
 * middle of the third file, and FinishSampleBatch sends the rest. Both build a vector of events
 * and pass it on in one call, so the order in which events are posted is the order in which the
 * window gets them.
 */
#include "window/sample_batch.h"

#include <iterator>

#include "platform/file_names.h"
#include "window/main_window.h"

namespace tb::window {
namespace {

struct SampleRow {
  const char* folder;
  const char* name;
  std::int64_t size;
  // Of its video, and how long its conversion took.
  int seconds;
  std::uint32_t milliseconds;
};

// The index here is also the row number in the events, so the order matters: kSampleFailedRow, 2,
// means "boat trip.avi".
constexpr SampleRow kRows[] = {
    {"Holiday 2023", "beach.mov", 734003200, 900, 312000},
    {"Holiday 2023", "harbour at night.mkv", 1288490189, 1600, 545000},
    {"Holiday 2023", "boat trip.avi", 402653184, 1260, 2300},
    {"recordings", "talk.webm", 91750400, 2400, 402000},
    {"recordings", "old clip.flv", 5242880, 120, 21000},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// How far the third file is when the batch is shown running, in seconds of its video, and what the
// batch's estimate says then.
constexpr int kProgressPosition = 529;
// Written by hand to fit the rows: 900 + 1600 + 529 = 3029 of 6280 seconds of video are done,
// which is 48 percent. Changed durations need a new figure here.
constexpr int kRunningPercent = 48;
constexpr int kRunningSecondsLeft = 640;

RowOutcome Converted(int row) {
  RowOutcome outcome;
  outcome.kind = RowOutcomeKind::Converted;
  outcome.elapsedMilliseconds = kRows[row].milliseconds;
  return outcome;
}

// A source whose data the encoder cannot read, in the encoder's own words.
RowOutcome Unreadable(int row, const std::string& path) {
  RowOutcome outcome;
  outcome.kind = RowOutcomeKind::Failed;
  outcome.failure.reason = FailureReason::CannotConvertFile;
  outcome.reasonLines = {path + ": Invalid data found when processing input"};
  outcome.cause = FailureCause::DamagedSource;
  outcome.elapsedMilliseconds = kRows[row].milliseconds;
  return outcome;
}

// Built in place: a moved variant with strings in it upsets the compiler's warnings.
template <class Event>
void Post(std::vector<BatchEvent>& events, Event event) {
  events.emplace_back(std::in_place_type<Event>, std::move(event));
}

// A whole row from start to finish. The position first reaches the video's full length, 900 of 900
// for row 0, and goes back to 0 only after the row has finished.
void Convert(std::vector<BatchEvent>& events, int row, RowOutcome outcome) {
  Post(events, RowStartedEvent{row});
  Post(events, DurationKnownEvent{row, kRows[row].seconds});
  Post(events, ProgressEvent{row, kRows[row].seconds});
  Post(events, RowFinishedEvent{row, std::move(outcome)});
  Post(events, ProgressEvent{row, 0});
}

}  // namespace

// The videos folder must already end with the separator, as none is put between it and the names:
// "/v/" with '/' gives "/v/Holiday 2023/beach.mov".
SampleBatch SampleBatchIn(const std::string& videosFolder, char separator) {
  SampleBatch batch{
      .files = {}, .outputFolder = videosFolder + "PlayStation" + separator, .presetIndex = 5};
  for (const SampleRow& row : kRows) {
    batch.files.push_back({videosFolder + row.folder + separator + row.name, row.size});
  }
  return batch;
}

// The window's list must be empty before this call: files are appended, while the events number
// the rows from 0.
void ShowSampleBatch(MainWindow& window, const SampleBatch& batch) {
  std::vector<std::filesystem::path> paths;
  for (const SampleFile& file : batch.files) paths.push_back(Utf8ToPath(file.path));
  window.AddFiles(paths);
  // No batch is started here, so the buttons are put into their running state by hand.
  for (RunButton button :
       {RunButton::AddFiles, RunButton::Convert, RunButton::Remove, RunButton::ClearAll}) {
    window.SetButtonEnabled(button, false);
  }
  window.SetButtonEnabled(RunButton::Stop, true);
  std::vector<BatchEvent> events;
  Convert(events, 0, Converted(0));
  Convert(events, 1, Converted(1));
  // This row gets no finished event, which keeps it converting until FinishSampleBatch ends it.
  Post(events, RowStartedEvent{kSampleFailedRow});
  Post(events, DurationKnownEvent{kSampleFailedRow, kRows[kSampleFailedRow].seconds});
  Post(events, ProgressEvent{kSampleFailedRow, kProgressPosition});
  // File numbers count from 1, so row 2 is file 3 of 5; first and last are equal because a single
  // file is converting.
  Post(events, EstimateEvent{{.percent = kRunningPercent,
                              .fileNumber = kSampleFailedRow + 1,
                              .lastFileNumber = kSampleFailedRow + 1,
                              .fileCount = kRowCount,
                              .secondsLeft = kRunningSecondsLeft}});
  window.ShowBatchEvents(events);
}

// Continues from the state ShowSampleBatch left, so it needs the same window and batch, and that
// call first.
void FinishSampleBatch(MainWindow& window, const SampleBatch& batch) {
  const std::string& failed = batch.files[static_cast<std::size_t>(kSampleFailedRow)].path;
  std::vector<BatchEvent> events;
  Post(events, RowFinishedEvent{kSampleFailedRow, Unreadable(kSampleFailedRow, failed)});
  Post(events, ProgressEvent{kSampleFailedRow, 0});
  // Rows 3 and 4, the two still waiting; the batch's own end is posted only after each row has its
  // outcome.
  for (int row = kSampleFailedRow + 1; row < kRowCount; ++row) Convert(events, row, Converted(row));
  Post(events, BatchFinishedEvent{});
  window.ShowBatchEvents(events);
}

}  // namespace tb::window
