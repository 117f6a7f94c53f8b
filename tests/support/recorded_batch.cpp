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
  return job;
}

void RecordedBatch::Run(System& system, RunPaths paths) {
  RunBatch(Job(), *this, *this, system, std::move(paths));
}

void RecordedBatch::BatchRefused(BatchRefusal refusal) {
  refusals.push_back("Tesselbrook: " + RefusalText(refusal));
}

void RecordedBatch::SetRowStatus(int row, const std::string& status) {
  rows.at(row).status = status;
  rows.at(row).statusHistory.push_back(status);
}

void RecordedBatch::RowStarted(int row) {
  SetRowStatus(row, kStatusConverting);
  ProgressChanged(row, 0);
  progressMaximum = 0;
}

void RecordedBatch::ProgressChanged(int, int seconds) {
  progressPosition = seconds;
  progressPositions.push_back(seconds);
}

void RecordedBatch::RowFinished(int row, const RowOutcome& outcome) {
  SetRowStatus(row, RowStatusText(outcome));
  rows.at(row).outcome = outcome;
  rows.at(row).reason = ReasonText(outcome);
}

void RecordedBatch::TakeRequests() {
  ++dispatches;
  if (onDispatch) onDispatch();
}

void RecordedBatch::Wait(System& system, const std::vector<platform::WaitHandle>& handles,
                         std::uint32_t milliseconds) {
  waits.push_back(milliseconds);
  if (onWait) return onWait(milliseconds);
  BatchControl::Wait(system, handles, std::min(milliseconds, longestRealWait));
}

}  // namespace tb::test
