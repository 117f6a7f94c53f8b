// The batch's events on their way to the window's thread: order kept, a burst wakes the window
// once, and a progress or an estimate overtaken before the window looked is dropped.

#include "window/batch_events.h"

#include <gtest/gtest.h>

namespace tb::window {
namespace {

std::string Describe(const BatchEvent& event) {
  if (const auto* e = std::get_if<RowStartedEvent>(&event))
    return "start " + std::to_string(e->row);
  if (const auto* e = std::get_if<DurationKnownEvent>(&event)) {
    return "duration " + std::to_string(e->seconds);
  }
  if (const auto* e = std::get_if<ProgressEvent>(&event)) {
    return "at " + std::to_string(e->row) + ":" + std::to_string(e->seconds);
  }
  if (const auto* e = std::get_if<EstimateEvent>(&event)) {
    return "estimate " + std::to_string(e->estimate.percent);
  }
  if (std::holds_alternative<RowFinishedEvent>(event)) return "finished";
  if (std::holds_alternative<BatchFinishedEvent>(event)) return "end";
  return "other";
}

std::vector<std::string> Described(const std::vector<BatchEvent>& events) {
  std::vector<std::string> texts;
  for (const BatchEvent& event : events) texts.push_back(Describe(event));
  return texts;
}

BatchEstimate Percent(int percent) {
  BatchEstimate estimate;
  estimate.percent = percent;
  return estimate;
}

TEST(BatchEventsTest, KeepsTheOrderWakesOncePerBurstAndDropsOvertakenProgress) {
  int wakes = 0;
  BatchEvents events([&] { ++wakes; });
  events.RowStarted(0);
  events.DurationKnown(0, 10);
  events.ProgressChanged(0, 1);
  events.BatchEstimated(Percent(5));
  events.ProgressChanged(0, 2);
  events.BatchEstimated(Percent(10));
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(Described(events.Take()),
            (std::vector<std::string>{"start 0", "duration 10", "at 0:2", "estimate 10"}));

  // A row's end is never overtaken: its last position and the reset after it both show.
  events.ProgressChanged(0, 3);
  events.RowFinished(0, {});
  events.ProgressChanged(0, 0);
  events.RowStarted(1);
  events.ProgressChanged(1, 4);
  events.BatchFinished();
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(Described(events.Take()),
            (std::vector<std::string>{"at 0:3", "finished", "at 0:0", "start 1", "at 1:4", "end"}));
  EXPECT_TRUE(events.Take().empty());
}

}  // namespace
}  // namespace tb::window
