#pragma once
// A batch's events as values: what the observer hears, one call each (batch_observer.h), kept
// for later. The engine queues them on their way from the rows to the observer; a window queues
// them on their way to its own thread; a test records them.

#include <string>
#include <variant>

#include "engine/batch_job.h"
#include "engine/batch_progress.h"
#include "engine/row_outcome.h"

namespace tb {

class BatchObserver;

struct RowStartedEvent {
  int row;
  friend bool operator==(const RowStartedEvent&, const RowStartedEvent&) = default;
};
struct DurationKnownEvent {
  int row;
  int seconds;
  friend bool operator==(const DurationKnownEvent&, const DurationKnownEvent&) = default;
};
struct ProgressEvent {
  int row;
  int seconds;
  friend bool operator==(const ProgressEvent&, const ProgressEvent&) = default;
};
struct RowFinishedEvent {
  int row;
  RowOutcome outcome;
};
struct EstimateEvent {
  BatchEstimate estimate;
  friend bool operator==(const EstimateEvent&, const EstimateEvent&) = default;
};
struct BatchFailedEvent {
  std::string message;
  friend bool operator==(const BatchFailedEvent&, const BatchFailedEvent&) = default;
};
struct BatchRefusedEvent {
  BatchRefusal refusal;
  friend bool operator==(const BatchRefusedEvent&, const BatchRefusedEvent&) = default;
};
struct BatchFinishedEvent {
  friend bool operator==(const BatchFinishedEvent&, const BatchFinishedEvent&) = default;
};

using BatchEvent =
    std::variant<RowStartedEvent, DurationKnownEvent, ProgressEvent, RowFinishedEvent,
                 EstimateEvent, BatchFailedEvent, BatchRefusedEvent, BatchFinishedEvent>;

// The row an event is about; -1 for one about the whole batch.
int RowOf(const BatchEvent& event);

// Tells the observer the event, by the call that it stands for.
void Tell(BatchObserver& observer, const BatchEvent& event);

}  // namespace tb
