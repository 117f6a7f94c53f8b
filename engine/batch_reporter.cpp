/*
 * Queues what the rows' threads report and replays it to the observer on the batch's thread. Each
 * report updates the shared progress and appends its events under one lock, then rings the news
 * after letting go of it. Positions and estimates are compared with the last ones told, so repeats
 * add nothing to the queue.
 */
#include "engine/batch_reporter.h"

#include <atomic>
#include <string>
#include <utility>

namespace tb {

BatchReporter::BatchReporter(System& system, platform::WakeEvent& news, int rowCount, bool estimate)
    : system_(system), news_(news), estimate_(estimate) {
  const MutexLock hold(lock_);
  progress_.Start(rowCount);
  toldPositions_.assign(static_cast<std::size_t>(rowCount), 0);
  startedAt_.assign(static_cast<std::size_t>(rowCount), 0);
}

void BatchReporter::RowStarted(int row, int preset) {
  {
    const MutexLock hold(lock_);
    const std::uint32_t now = system_.TickCount();
    Post(RowStartedEvent{row});
    startedAt_.at(row) = now;
    progress_.RowStarted(row, preset, now);
    PostEstimateIfChanged();
  }
  news_.Ring();
}

void BatchReporter::DurationKnown(int row, int seconds) {
  {
    const MutexLock hold(lock_);
    Post(DurationKnownEvent{row, seconds});
    progress_.SetDuration(row, seconds);
    PostEstimateIfChanged();
  }
  news_.Ring();
}

void BatchReporter::Progress(int row, int seconds) {
  bool posted = false;
  {
    const MutexLock hold(lock_);
    const std::size_t waiting = waiting_.size();
    PostPosition(row, seconds);
    progress_.RowPosition(row, seconds, system_.TickCount());
    PostEstimateIfChanged();
    // The lock has been held since the first count, so Deliver cannot have emptied the queue in
    // between.
    posted = waiting_.size() != waiting;
  }
  // Most looks at the log find the bar where it was: nothing to wake the batch's thread for.
  if (posted) news_.Ring();
}

void BatchReporter::RowFinished(int row, RowOutcome outcome) {
  {
    const MutexLock hold(lock_);
    const std::uint32_t now = system_.TickCount();
    // Unsigned subtraction survives one wrap of the tick counter: started at 4294967000 and ended
    // at 704 gives 1000 ms.
    outcome.elapsedMilliseconds = now - startedAt_.at(row);
    progress_.RowEnded(row, now);
    Post(RowFinishedEvent{row, std::move(outcome)});
    PostEstimateIfChanged();
    // Comes after the outcome, and posts nothing for a row whose bar never left 0.
    PostPosition(row, 0);
  }
  news_.Ring();
}

// Posts and rings nothing: the new duration shows in the next estimate that another report
// triggers.
void BatchReporter::DurationFound(int row, std::optional<int> seconds) {
  const MutexLock hold(lock_);
  progress_.SetDuration(row, seconds);
}

void BatchReporter::Deliver(BatchObserver& observer) {
  for (;;) {
    std::vector<BatchEvent> events;
    {
      const MutexLock hold(lock_);
      // Swapping leaves an empty queue behind, so the observer runs unlocked while rows keep
      // posting; the loop then fetches what they added.
      events.swap(waiting_);
    }
    if (events.empty()) return;
    for (const BatchEvent& event : events) Tell(observer, event);
  }
}

void BatchReporter::PostPosition(int row, int seconds) {
  int& told = toldPositions_.at(row);
  if (seconds == told) return;
  told = seconds;
  Post(ProgressEvent{row, seconds});
}

void BatchReporter::PostEstimateIfChanged() {
  if (!estimate_) return;
  const BatchEstimate estimate = progress_.Estimate(system_.TickCount());
  // The first estimate is told in any case, since an empty optional equals no value.
  if (estimate == toldEstimate_) return;
  toldEstimate_ = estimate;
  Post(EstimateEvent{estimate});
}

std::filesystem::path BatchReporter::KeepLog(const std::filesystem::path& log) {
  // Numbered for the program's whole run, not the batch's: a window keeps a row's log until the
  // row goes, and a later batch must not take its name.
  static std::atomic<int> keptLogs{0};
  if (log.empty() || !system_.FileExists(log)) return {};
  const std::filesystem::path kept =
      log.parent_path() / ("row-" + std::to_string(++keptLogs) + ".log");
  // A failed rename still uses up its number.
  return system_.RenameReplacing(log, kept) ? kept : std::filesystem::path();
}

}  // namespace tb
