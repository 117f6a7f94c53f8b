#include "window/batch_events.h"

#include <type_traits>
#include <utility>

namespace tb::window {
namespace {

// Whether a newer event of this kind takes the place of an older one not yet taken: the bar's
// position of the same row, and the whole batch's estimate. Only as far back as nothing else
// has happened in between (a row's start or end, a duration).
template <class Kind>
bool Overtake(std::vector<BatchEvent>& waiting, const Kind& newer) {
  for (auto at = waiting.rbegin(); at != waiting.rend(); ++at) {
    if (auto* older = std::get_if<Kind>(&*at)) {
      if constexpr (std::is_same_v<Kind, ProgressEvent>) {
        if (older->row != newer.row) return false;
      }
      *older = newer;
      return true;
    }
    if (!std::holds_alternative<ProgressEvent>(*at) &&
        !std::holds_alternative<EstimateEvent>(*at)) {
      return false;
    }
  }
  return false;
}

}  // namespace

void BatchEvents::Post(BatchEvent event) {
  bool wasEmpty = false;
  {
    const std::lock_guard hold(lock_);
    if (const auto* progress = std::get_if<ProgressEvent>(&event);
        progress && Overtake(waiting_, *progress)) {
      return;
    }
    if (const auto* estimate = std::get_if<EstimateEvent>(&event);
        estimate && Overtake(waiting_, *estimate)) {
      return;
    }
    wasEmpty = waiting_.empty();
    waiting_.push_back(std::move(event));
  }
  if (wasEmpty) wake_();
}

std::vector<BatchEvent> BatchEvents::Take() {
  const std::lock_guard hold(lock_);
  return std::exchange(waiting_, {});
}

}  // namespace tb::window
