/*
 * Plays the front end's part in a batch for a test. Run turns the rows into a job and hands this
 * one object to RunBatch twice, as observer and as control. Observer calls such as RowStarted and
 * RowFinished append a line to events and update the row or bar values, so a test can check the
 * order of events as well as the final state. On the control side, TakeRequests and Wait let the
 * test's hooks step in.
 */
#include "tests/support/recorded_batch.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/waiting.h"
#include "texts/row_status_text.h"

namespace tb::test {

std::vector<std::string> RecordedBatch::Statuses() const {
  std::vector<std::string> statuses;
  for (const Row& row : rows) statuses.push_back(row.status);
  return statuses;
}

BatchJob RecordedBatch::Job() const {
  BatchJob job;
  for (const Row& row : rows) job.sources.push_back(Utf8ToPath(row.caption));
  job.outputFolder = Utf8ToPath(outputFolder);
  job.preset = presetIndex;
  job.filesAtOnce = filesAtOnce;
  return job;
}

void RecordedBatch::Run(System& system, RunPaths paths) {
  RunBatch(Job(), *this, *this, system, std::move(paths));
}

void RecordedBatch::BatchRefused(BatchRefusal refusal) {
  refusals.push_back("Tesselbrook: " + RefusalText(refusal));
}

// The history starts with the first change, so a row's initial "Ready..." is not in it. A row
// number outside the list throws from at().
void RecordedBatch::SetRowStatus(int row, const std::string& status) {
  rows.at(row).status = status;
  rows.at(row).statusHistory.push_back(status);
}

void RecordedBatch::RowStarted(int row) {
  events.push_back("RowStarted " + std::to_string(row));
  SetRowStatus(row, kStatusConverting);
  // Row 0 thus leaves "RowStarted 0" and then "ProgressChanged 0 0"; the maximum stays 0 until
  // DurationKnown.
  ProgressChanged(row, 0);
  progressMaximum = 0;
}

void RecordedBatch::DurationKnown(int row, int seconds) {
  events.push_back("DurationKnown " + std::to_string(row) + " " + std::to_string(seconds));
  progressMaximum = seconds;
}

void RecordedBatch::ProgressChanged(int row, int seconds) {
  events.push_back("ProgressChanged " + std::to_string(row) + " " + std::to_string(seconds));
  progressPosition = seconds;
  progressPositions.push_back(seconds);
}

void RecordedBatch::RowFinished(int row, const RowOutcome& outcome) {
  events.push_back("RowFinished " + std::to_string(row) + " " + RowStatusText(outcome));
  SetRowStatus(row, RowStatusText(outcome));
  rows.at(row).outcome = outcome;
  rows.at(row).reason = ReasonText(outcome);
}

void RecordedBatch::BatchFinished() {
  events.push_back("BatchFinished");
  finished = true;
}

void RecordedBatch::TakeRequests() {
  ++dispatches;
  if (onDispatch) onDispatch();
}

void RecordedBatch::Wait(System& system, const std::vector<platform::WaitHandle>& handles,
                         std::uint32_t milliseconds) {
  {
    // The lock covers the record and the hook only. Held during the real wait below, it would make
    // rows on several threads wait one after another.
    const std::lock_guard hold(waitLock_);
    waits.push_back(milliseconds);
    if (onWait) return onWait(milliseconds);
  }
  BatchControl::Wait(system, handles, std::min(milliseconds, longestRealWait));
}

}  // namespace tb::test

namespace tb::test {

std::vector<std::string> EventsOfRow(const std::vector<std::string>& events, int row) {
  std::vector<std::string> own;
  for (const std::string& event : events) {
    const std::size_t blank = event.find(' ');
    if (blank == std::string::npos || event.starts_with("ProgressChanged")) continue;
    const std::size_t end = event.find(' ', blank + 1);
    // With no second blank, end is npos and substr stops at the text's end: "RowStarted 0" gives
    // "0".
    if (event.substr(blank + 1, end - blank - 1) == std::to_string(row)) own.push_back(event);
  }
  return own;
}

}  // namespace tb::test
