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
  running_.clear();
}

void BatchProgress::SetDuration(int row, std::optional<int> seconds) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[row].duration = seconds && *seconds > 0 ? seconds : std::nullopt;
}

void BatchProgress::RowStarted(int row, int preset, std::uint32_t now) {
  running_[row] = Running{preset, now, 0, now};
  newestPreset_ = preset;
}

void BatchProgress::RowPosition(int row, int seconds, std::uint32_t now) {
  const auto found = running_.find(row);
  if (found == running_.end()) return;
  found->second.position = std::max(seconds, 0);
  found->second.positionAt = now;
}

void BatchProgress::RowEnded(int row, std::uint32_t now) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[row].done = true;
  const auto found = running_.find(row);
  if (found == running_.end()) return;
  const Running& ended = found->second;
  const double wall = static_cast<std::uint32_t>(now - ended.start) / 1000.0;
  // What the row encoded: all of it when it ran to its end, else as far as it came.
  const double encoded = std::max<double>(ended.position, rows_[row].duration.value_or(0));
  if (wall > 0 && encoded > 0) {
    Speed& speed = speeds_[ended.preset];
    speed.videoSeconds = speed.videoSeconds * kOlderRowWeight + encoded;
    speed.wallSeconds = speed.wallSeconds * kOlderRowWeight + wall;
    speed.evidence += wall;
  }
  running_.erase(found);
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
  if (const auto found = speeds_.find(newestPreset_); found != speeds_.end()) {
    speed = found->second;
  }
  // The running rows so far are the newest evidence of all, together as one.
  double video = 0;
  double wall = 0;
  for (const auto& [row, running] : running_) {
    if (running.preset != newestPreset_ || running.position <= 0) continue;
    video += running.position;
    wall += static_cast<std::uint32_t>(running.positionAt - running.start) / 1000.0;
  }
  if (video > 0) {
    speed.videoSeconds = speed.videoSeconds * kOlderRowWeight + video;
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
  if (!running_.empty()) {
    estimate.fileNumber = running_.begin()->first + 1;
    estimate.lastFileNumber = running_.rbegin()->first + 1;
  }
  double total = 0;
  double done = 0;
  for (int at = 0; at < static_cast<int>(rows_.size()); ++at) {
    const Row& row = rows_[at];
    const double duration = DurationOf(row);
    total += duration;
    if (row.done) {
      done += duration;
    } else if (const auto running = running_.find(at); running != running_.end()) {
      done += std::min<double>(running->second.position, duration);
    }
  }
  estimate.percent = total > 0 ? static_cast<int>(std::clamp(100.0 * done / total, 0.0, 100.0)) : 0;
  const std::optional<double> speed = SpeedNow();
  if (speed && total > 0) {
    // Each row's speed is measured while the others run beside it, so rows running side by side
    // get through the rest that many times as fast: the batch's throughput is one row's speed
    // times the rows running now.
    const double rowsAtOnce = std::max<double>(running_.size(), 1);
    const double left = std::max(total - done, 0.0) / (*speed * rowsAtOnce);
    // The time since the newest progress report has passed already.
    std::uint32_t sinceReport = 0;
    for (const auto& [row, running] : running_) {
      const std::uint32_t since = now - running.positionAt;
      if (row == running_.begin()->first || since < sinceReport) sinceReport = since;
    }
    estimate.secondsLeft =
        static_cast<int>(std::lround(std::max(left - sinceReport / 1000.0, 0.0)));
  }
  return estimate;
}

}  // namespace tb
