#include "engine/batch_progress.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(BatchProgress, EstimatesFromTheSpeedMeasuredOnceThereIsEvidenceEnough) {
  BatchProgress batch;
  batch.Start(3);
  batch.SetDuration(0, 60);
  batch.SetDuration(1, 120);
  // The third source's duration is not known: it counts as the average, 90 s.
  batch.RowStarted(0, 4, 0);
  EXPECT_EQ(batch.Estimate(0), (BatchEstimate{0, 1, 1, 3, std::nullopt}));
  // Two seconds in, at twice the film's speed: too little evidence yet.
  batch.RowPosition(0, 4, 2000);
  EXPECT_EQ(batch.Estimate(2000).secondsLeft, std::nullopt);
  // Ten seconds in: 20 of 270 s done at 2x, 250 s left take 125 s.
  batch.RowPosition(0, 20, 10000);
  EXPECT_EQ(batch.Estimate(10000), (BatchEstimate{7, 1, 1, 3, 125}));
  // The time since the last report has passed already.
  EXPECT_EQ(batch.Estimate(12000).secondsLeft, 123);

  batch.RowEnded(0, 30000);
  batch.RowStarted(1, 4, 30000);
  EXPECT_EQ(batch.Estimate(30000), (BatchEstimate{22, 2, 2, 3, 105}));
}

TEST(BatchProgress, TheNewestRowsCountMost) {
  BatchProgress batch;
  batch.Start(4);
  for (int row = 0; row < 4; ++row) batch.SetDuration(row, 100);
  // The first row went at 1x, the second at 4x (a simpler scene, a lighter file).
  batch.RowStarted(0, 0, 0);
  batch.RowEnded(0, 100000);
  batch.RowStarted(1, 0, 100000);
  batch.RowEnded(1, 125000);
  batch.RowStarted(2, 0, 125000);
  const int left = *batch.Estimate(125000).secondsLeft;
  // Weighed equally it would be 200 s / 1.6x = 125 s; the newer row weighs twice as much.
  EXPECT_LT(left, 125);
  EXPECT_GT(left, 50);
}

TEST(BatchProgress, EachPresetHasASpeedOfItsOwn) {
  BatchProgress batch;
  batch.Start(2);
  batch.SetDuration(0, 100);
  batch.SetDuration(1, 100);
  batch.RowStarted(0, 0, 0);
  batch.RowEnded(0, 100000);
  // Another preset: nothing is known of its speed yet.
  batch.RowStarted(1, 5, 100000);
  EXPECT_EQ(batch.Estimate(100000).secondsLeft, std::nullopt);
}

TEST(BatchProgress, RowsRunningSideBySideCountTogether) {
  BatchProgress batch;
  batch.Start(4);
  for (int row = 0; row < 4; ++row) batch.SetDuration(row, 100);
  batch.RowStarted(0, 4, 0);
  batch.RowStarted(1, 4, 0);
  EXPECT_EQ(batch.Estimate(0), (BatchEstimate{0, 1, 2, 4, std::nullopt}));
  // Ten seconds in, each row at 2x: 40 of 400 s done; 360 s left at 2x each, two at a time.
  batch.RowPosition(0, 20, 10000);
  batch.RowPosition(1, 20, 10000);
  EXPECT_EQ(batch.Estimate(10000), (BatchEstimate{10, 1, 2, 4, 90}));
  // The first row ends; the third takes its place beside the second.
  batch.RowEnded(0, 50000);
  batch.RowStarted(2, 4, 50000);
  EXPECT_EQ(batch.Estimate(50000).fileNumber, 2);
  EXPECT_EQ(batch.Estimate(50000).lastFileNumber, 3);
  // The second ends too: the third runs alone, as far as it came.
  batch.RowPosition(2, 50, 75000);
  batch.RowEnded(1, 75000);
  const BatchEstimate alone = batch.Estimate(75000);
  EXPECT_EQ(alone.fileNumber, 3);
  EXPECT_EQ(alone.lastFileNumber, 3);
  EXPECT_EQ(alone.percent, 62);
  batch.RowEnded(2, 100000);
  EXPECT_EQ(batch.Estimate(100000).fileNumber, 0);
  EXPECT_EQ(batch.Estimate(100000).lastFileNumber, 0);
}

}  // namespace
}  // namespace tb
