#pragma once
// A batch driven on the test's own thread: the job's rows, folder and preset as plain data, every
// event recorded as a window would show it (the Status column's texts, the bar), and a hook that
// runs wherever the batch takes requests (where a front end would Stop or close). With several
// files at once the events and the hook come from the rows' threads, one at a time; the waits
// from several at once.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_control.h"
#include "engine/batch_observer.h"
#include "engine/conversion_run.h"
#include "platform/system.h"
#include "platform/waiting.h"

namespace tb::test {

// What the batch was given and what it told: plain data, which a test can start afresh.
struct RecordedBatchData {
  struct Row {
    std::string caption;
    std::string status = "Ready...";
    std::vector<std::string> statusHistory;
    RowOutcome outcome;
    // As the window's tooltip and the command line tell it.
    std::string reason;
  };

  std::vector<Row> rows;
  std::string outputFolder;
  int presetIndex = 4;
  int filesAtOnce = 1;
  int progressMaximum = -1;
  int progressPosition = -1;
  std::vector<int> progressPositions;        // every position shown, in order
  std::vector<BatchEstimate> batchProgress;  // every estimate shown, in order
  // Every event told, in order, as "RowStarted 0", "DurationKnown 0 3", "ProgressChanged 0 3",
  // "RowFinished 0 Converted", "BatchFinished".
  std::vector<std::string> events;
  std::vector<std::string> refusals;
  std::vector<std::string> errors;
  bool finished = false;
  int dispatches = 0;
  // Runs wherever the batch takes requests.
  std::function<void()> onDispatch;
  // Every wait the batch asked for, in milliseconds.
  std::vector<std::uint32_t> waits;
  // Takes the place of a real wait: for a test whose clock moves only when the batch waits.
  std::function<void(std::uint32_t)> onWait;
  // A real wait lasts this long at most, so that a test's hook runs often.
  std::uint32_t longestRealWait = 10;
};

class RecordedBatch : public RecordedBatchData, public BatchObserver, public BatchControl {
 public:
  // Everything as new, for another batch (the control cannot be copied).
  void StartAfresh() { static_cast<RecordedBatchData&>(*this) = RecordedBatchData(); }

  void AddRow(const std::string& caption) {
    Row row;
    row.caption = caption;
    rows.push_back(std::move(row));
  }
  std::vector<std::string> Statuses() const;
  BatchJob Job() const;
  // Runs the job on this thread and returns when it is over.
  void Run(System& system, RunPaths paths);

  void BatchRefused(BatchRefusal refusal) override;
  void RowStarted(int row) override;
  void DurationKnown(int row, int seconds) override;
  void ProgressChanged(int, int seconds) override;
  void RowFinished(int row, const RowOutcome& outcome) override;
  void BatchEstimated(const BatchEstimate& estimate) override { batchProgress.push_back(estimate); }
  void BatchFailed(const std::string& message) override { errors.push_back(message); }
  void BatchFinished() override;

  void TakeRequests() override;
  void Wait(System& system, const std::vector<platform::WaitHandle>& handles,
            std::uint32_t milliseconds) override;

 protected:
  void SetRowStatus(int row, const std::string& status);

 private:
  // Guards waits and onWait, which rows on threads of their own call at the same time.
  std::mutex waitLock_;
};

// The events of one row, in order, without its progress.
std::vector<std::string> EventsOfRow(const std::vector<std::string>& events, int row);

}  // namespace tb::test
