#include "engine/batch_progress.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

// An estimate needs this much wall time of evidence first.
constexpr double kEvidenceSeconds = 3;
// Each finished row weighs this much less than the one after it.
constexpr double kOlderRowWeight = 0.5;

}  // namespace

void BatchProgress::Start(int rowCount) {
  rows_.assign(static_cast<std::size_t>(std::max(rowCount, 0)), Row{});
  current_ = -1;
}

void BatchProgress::SetDuration(int row, std::optional<int> seconds) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[row].duration = seconds && *seconds > 0 ? seconds : std::nullopt;
}

void BatchProgress::RowStarted(int row, int preset, std::uint32_t now) {
  current_ = row;
  currentPreset_ = preset;
  currentStart_ = now;
  currentPosition_ = 0;
  currentPositionAt_ = now;
}

void BatchProgress::RowPosition(int row, int seconds, std::uint32_t now) {
  if (row != current_) return;
  currentPosition_ = std::max(seconds, 0);
  currentPositionAt_ = now;
}

void BatchProgress::RowEnded(int row, std::uint32_t now) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[row].done = true;
  if (row != current_) return;
  const double wall = static_cast<std::uint32_t>(now - currentStart_) / 1000.0;
  // What the row encoded: all of it when it ran to its end, else as far as it came.
  const double encoded = std::max<double>(currentPosition_, rows_[row].duration.value_or(0));
  if (wall > 0 && encoded > 0) {
    Speed& speed = speeds_[currentPreset_];
    speed.videoSeconds = speed.videoSeconds * kOlderRowWeight + encoded;
    speed.wallSeconds = speed.wallSeconds * kOlderRowWeight + wall;
    speed.evidence += wall;
  }
  current_ = -1;
}

double BatchProgress::AverageDuration() const {
  double sum = 0;
  int known = 0;
  for (const Row& row : rows_) {
    if (row.duration) {
      sum += *row.duration;
      ++known;
    }
  }
  return known ? sum / known : 0;
}

double BatchProgress::DurationOf(const Row& row) const {
  // A duration not known (yet) counts as the batch's average.
  return row.duration ? *row.duration : AverageDuration();
}

std::optional<double> BatchProgress::SpeedNow() const {
  Speed speed;
  if (const auto found = speeds_.find(currentPreset_); found != speeds_.end())
    speed = found->second;
  if (current_ >= 0 && currentPosition_ > 0) {
    // The current row so far is the newest evidence of all.
    const double wall = static_cast<std::uint32_t>(currentPositionAt_ - currentStart_) / 1000.0;
    speed.videoSeconds = speed.videoSeconds * kOlderRowWeight + currentPosition_;
    speed.wallSeconds = speed.wallSeconds * kOlderRowWeight + wall;
    speed.evidence += wall;
  }
  if (speed.evidence < kEvidenceSeconds || speed.videoSeconds <= 0 || speed.wallSeconds <= 0) {
    return std::nullopt;
  }
  return speed.videoSeconds / speed.wallSeconds;
}

BatchEstimate BatchProgress::Estimate(std::uint32_t now) const {
  BatchEstimate estimate;
  estimate.fileCount = static_cast<int>(rows_.size());
  estimate.fileNumber = current_ >= 0 ? current_ + 1 : 0;
  estimate.lastFileNumber = estimate.fileNumber;
  double total = 0;
  double done = 0;
  for (int at = 0; at < static_cast<int>(rows_.size()); ++at) {
    const Row& row = rows_[at];
    const double duration = DurationOf(row);
    total += duration;
    if (row.done) {
      done += duration;
    } else if (at == current_) {
      done += std::min<double>(currentPosition_, duration);
    }
  }
  estimate.percent = total > 0 ? static_cast<int>(std::clamp(100.0 * done / total, 0.0, 100.0)) : 0;
  const std::optional<double> speed = SpeedNow();
  if (speed && total > 0) {
    const double left = std::max(total - done, 0.0) / *speed;
    // The time since the last progress report has passed already.
    const double sinceReport =
        current_ >= 0 ? static_cast<std::uint32_t>(now - currentPositionAt_) / 1000.0 : 0;
    estimate.secondsLeft = static_cast<int>(std::lround(std::max(left - sinceReport, 0.0)));
  }
  return estimate;
}

}  // namespace tb
