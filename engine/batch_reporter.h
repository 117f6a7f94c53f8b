#pragma once
// What the rows of a batch tell its front end, on the way there. Each row leaves its events here
// from its own thread and goes on at once; the batch's thread hands them to the observer in the
// order they came (Deliver). So no row ever waits while an observer works (the command line
// writes a whole kept log in RowFinished), and the front end hears from one thread only. Here too
// is what the events are made from: the rows' bars as last told, and the batch's progress, whose
// estimate is told whenever it changes; and the names of the rows' kept logs.
//
// Who touches what: Deliver is called on the batch's thread only; every other method on any
// thread. lock_ guards every field below it, and is held only to read or change them: never
// while the observer is called, the news rung, or a file touched.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/batch_event.h"
#include "engine/batch_observer.h"
#include "engine/batch_progress.h"
#include "engine/row_outcome.h"
#include "engine/thread_safety.h"
#include "platform/system.h"
#include "platform/wake_event.h"

namespace tb {

class BatchReporter {
 public:
  // Rings the news whenever an event waits. With no estimate asked for, none is told.
  BatchReporter(System& system, platform::WakeEvent& news, int rowCount, bool estimate);

  // The row starts now, with that preset: its progress is 0 of a duration not yet known.
  void RowStarted(int row, int preset) TB_EXCLUDES(lock_);
  // The row's encoder told the source's duration, in whole seconds.
  void DurationKnown(int row, int seconds) TB_EXCLUDES(lock_);
  // The row's encoder has come this far, in whole seconds: its bar moves, if it does.
  void Progress(int row, int seconds) TB_EXCLUDES(lock_);
  // The row is over: its outcome is told with the time it took, and its bar goes back to 0.
  void RowFinished(int row, RowOutcome outcome) TB_EXCLUDES(lock_);
  // The duration probe read the row's duration (none for a source without one) before the row's
  // own encoder told it: for the estimate only.
  void DurationFound(int row, std::optional<int> seconds) TB_EXCLUDES(lock_);

  // Keeps a row's log under a name of its own in its folder ("row-<n>.log", that no other row's
  // log has while the program runs), before the next row's encoder writes a new one under the
  // log's name; empty when there is no log or it cannot be renamed.
  std::filesystem::path KeepLog(const std::filesystem::path& log);

  // Hands every event that waits to the observer, oldest first.
  void Deliver(BatchObserver& observer) TB_EXCLUDES(lock_);

 private:
  // Built in place: a moved variant with strings in it upsets the compiler's warnings.
  template <class Event>
  void Post(Event event) TB_REQUIRES(lock_) {
    waiting_.emplace_back(std::in_place_type<Event>, std::move(event));
  }
  void PostEstimateIfChanged() TB_REQUIRES(lock_);
  void PostPosition(int row, int seconds) TB_REQUIRES(lock_);

  System& system_;
  platform::WakeEvent& news_;
  const bool estimate_;

  Mutex lock_;
  std::vector<BatchEvent> waiting_ TB_GUARDED_BY(lock_);
  BatchProgress progress_ TB_GUARDED_BY(lock_);
  std::optional<BatchEstimate> toldEstimate_ TB_GUARDED_BY(lock_);
  // By row: where its bar was last told to stand, and when it started.
  std::vector<int> toldPositions_ TB_GUARDED_BY(lock_);
  std::vector<std::uint32_t> startedAt_ TB_GUARDED_BY(lock_);
};

}  // namespace tb
