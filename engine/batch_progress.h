#pragma once
// How far the whole batch is, and how long it will take yet. The sources' durations (probed before
// and during the batch) say how much there is to encode; the speed measured on this batch so far
// (seconds of video encoded per second of wall time, per preset, the newest rows counting most)
// says how long that takes. Until a few seconds of evidence exist, no time is guessed. Several
// rows may run at once; the object itself is not locked (the run guards it).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tb {

struct BatchEstimate {
  int percent = 0;         // of the whole batch's video
  int fileNumber = 0;      // the first row being converted, counted from 1; 0 while none is
  int lastFileNumber = 0;  // the last row being converted; as fileNumber while one row runs
  int fileCount = 0;
  std::optional<int> secondsLeft;  // empty while estimating

  friend bool operator==(const BatchEstimate&, const BatchEstimate&) = default;
};

class BatchProgress {
 public:
  // Times are milliseconds on one steady clock.
  void Start(int rowCount);
  // A row's duration in whole seconds, as soon as it is known; none for a source that has none.
  void SetDuration(int row, std::optional<int> seconds);
  void RowStarted(int row, int preset, std::uint32_t now);
  void RowPosition(int row, int seconds, std::uint32_t now);
  // The row is over, however it ended: its whole duration counts as done.
  void RowEnded(int row, std::uint32_t now);
  BatchEstimate Estimate(std::uint32_t now) const;

 private:
  struct Row {
    std::optional<int> duration;
    bool done = false;
  };
  // A row being converted.
  struct Running {
    int preset = 0;
    std::uint32_t start = 0;
    int position = 0;
    std::uint32_t positionAt = 0;
  };
  // What one preset's rows have shown of its speed.
  struct Speed {
    double videoSeconds = 0;  // weighted
    double wallSeconds = 0;   // weighted
    double evidence = 0;      // wall seconds in all
  };
  double AverageDuration() const;
  double DurationOf(const Row& row) const;
  std::optional<double> SpeedNow() const;

  std::vector<Row> rows_;
  std::map<int, Speed> speeds_;
  // By row.
  std::map<int, Running> running_;
  // The preset of the row started last, whose speed the estimate uses.
  int newestPreset_ = 0;
};

}  // namespace tb
