#pragma once
// What the engine tells of a running batch, in order, on the thread that runs it (that thread
// alone, however many rows convert at once). Rows are numbered as the job's sources. Where several
// rows convert at once, their events interleave, and each row's own events keep their order:
// RowStarted, DurationKnown, ProgressChanged..., RowFinished. BatchFinished comes once, after
// every row has its outcome. A call may take its time: the rows go on meanwhile.

#include <optional>
#include <string>

#include "engine/batch_job.h"
#include "engine/batch_progress.h"
#include "engine/row_outcome.h"

namespace tb {

class BatchObserver {
 public:
  virtual ~BatchObserver() = default;

  // The batch did not start; nothing else follows.
  virtual void BatchRefused(BatchRefusal refusal) = 0;
  // The row's conversion starts: its progress is 0 of a duration not yet known.
  virtual void RowStarted(int row) = 0;
  // Whole seconds of the row's source.
  virtual void DurationKnown(int row, int seconds) = 0;
  // Whole seconds encoded so far, told only when it changes; 0 again once the row is over.
  virtual void ProgressChanged(int row, int seconds) = 0;
  virtual void RowFinished(int row, const RowOutcome& outcome) = 0;
  // How far the whole batch is, told only when it changes (never when the job asks for none).
  virtual void BatchEstimated(const BatchEstimate& estimate) = 0;
  // An error that ended the batch early, in the system's words.
  virtual void BatchFailed(const std::string& message) = 0;
  // The last event of a batch that started.
  virtual void BatchFinished() = 0;
};

}  // namespace tb
