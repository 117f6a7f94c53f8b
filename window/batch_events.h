#pragma once
// A batch's events on their way from the batch's thread to the window's: the batch posts them
// here, the first one after the window last took them asks the view to wake, and the window takes
// them all on its own thread, in order. A progress or an estimate that a newer one overtakes
// before the window has seen it is dropped, so that the window wakes no more than the encoder
// moves.

#include <functional>
#include <mutex>
#include <vector>

#include "engine/batch_event.h"
#include "engine/batch_observer.h"

namespace tb::window {

class BatchEvents : public BatchObserver {
 public:
  // Called on the batch's thread when events wait where there were none.
  explicit BatchEvents(std::function<void()> wake) : wake_(std::move(wake)) {}

  // On the window's thread: every event posted since the last call, oldest first.
  std::vector<BatchEvent> Take();

  void BatchRefused(BatchRefusal refusal) override { Post(BatchRefusedEvent{refusal}); }
  void RowStarted(int row) override { Post(RowStartedEvent{row}); }
  void DurationKnown(int row, int seconds) override { Post(DurationKnownEvent{row, seconds}); }
  void ProgressChanged(int row, int seconds) override { Post(ProgressEvent{row, seconds}); }
  void RowFinished(int row, const RowOutcome& outcome) override {
    Post(RowFinishedEvent{row, outcome});
  }
  void BatchEstimated(const BatchEstimate& estimate) override { Post(EstimateEvent{estimate}); }
  void BatchFailed(const std::string& message) override { Post(BatchFailedEvent{message}); }
  void BatchFinished() override { Post(BatchFinishedEvent{}); }

 private:
  void Post(BatchEvent event);

  std::function<void()> wake_;
  std::mutex lock_;
  std::vector<BatchEvent> waiting_;
};

}  // namespace tb::window
