/*
 * Turns a stored event back into what it stands for: the row it concerns, or the observer call
 * that tells it. Both functions dispatch on the variant's current alternative and keep no state.
 */
#include "engine/batch_event.h"

#include "engine/batch_observer.h"

namespace tb {
namespace {

template <class... Calls>
struct Overloaded : Calls... {
  using Calls::operator()...;
};
template <class... Calls>
Overloaded(Calls...) -> Overloaded<Calls...>;

}  // namespace

int RowOf(const BatchEvent& event) {
  return std::visit(
      [](const auto& told) {
        // Decided at compile time for each event type: ProgressEvent{4, 30} gives 4, while
        // BatchFinishedEvent has no row member and gives -1.
        if constexpr (requires { told.row; }) {
          return told.row;
        } else {
          return -1;
        }
      },
      event);
}

void Tell(BatchObserver& observer, const BatchEvent& event) {
  // There is no catch-all, so a new alternative in BatchEvent does not compile until it has its
  // call here.
  std::visit(Overloaded{
                 [&](const RowStartedEvent& e) { observer.RowStarted(e.row); },
                 [&](const DurationKnownEvent& e) { observer.DurationKnown(e.row, e.seconds); },
                 [&](const ProgressEvent& e) { observer.ProgressChanged(e.row, e.seconds); },
                 [&](const RowFinishedEvent& e) { observer.RowFinished(e.row, e.outcome); },
                 [&](const EstimateEvent& e) { observer.BatchEstimated(e.estimate); },
                 [&](const BatchFailedEvent& e) { observer.BatchFailed(e.message); },
                 [&](const BatchRefusedEvent& e) { observer.BatchRefused(e.refusal); },
                 [&](const BatchFinishedEvent&) { observer.BatchFinished(); },
             },
             event);
}

}  // namespace tb
