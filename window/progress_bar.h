#pragma once
// What the progress bar of the current file shows for the maximum and position the run sets.

#include <algorithm>

namespace tb::window {

struct ProgressBarState {
  int maximum = 1;  // the bar's range is 0 to this, never empty
  int position = 0;
  bool showsPercentage = false;

  friend bool operator==(const ProgressBarState&, const ProgressBarState&) = default;
};

// An empty range would turn the bar into a busy indicator: a maximum of 0 (or less) shows an empty
// bar without a percentage. A position beyond the maximum shows a full bar, one below 0 an empty
// bar.
constexpr ProgressBarState ProgressBarFor(int maximum, int position) {
  if (maximum <= 0) return {1, 0, false};
  return {maximum, std::clamp(position, 0, maximum), true};
}

}  // namespace tb::window
