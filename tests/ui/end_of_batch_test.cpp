// The desktop's end of a batch with the system's power-off and sound faked: the power-off waits
// for its countdown and can be cancelled, and nothing else waits for it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include "ui/desktop_end_of_batch.h"

namespace tb::test {
namespace {

struct Calls {
  int powerOffs = 0;
  std::vector<std::filesystem::path> sounds;
};

ui::DesktopEndOfBatch::SystemCalls Recording(Calls& calls) {
  return {[&calls] { ++calls.powerOffs; },
          [&calls](const std::filesystem::path& file) { calls.sounds.push_back(file); }};
}

TEST(DesktopEndOfBatchTest, ThePowerOffIsAskedForOnceWhenTheCountdownHasRunOut) {
  Calls calls;
  ui::DesktopEndOfBatch actions(Recording(calls), 1);
  QElapsedTimer clock;
  clock.start();
  actions.ShutdownComputer();
  actions.ShutdownComputer();  // one countdown at a time
  actions.PlaySound("chime.wav");
  EXPECT_LT(clock.elapsed(), 500);  // neither the sound nor the caller waits for the countdown
  EXPECT_EQ(calls.powerOffs, 0);
  ASSERT_NE(actions.Countdown(), nullptr);
  EXPECT_TRUE(actions.Countdown()->isVisible());

  actions.WaitForCountdown();
  EXPECT_EQ(calls.powerOffs, 1);
  EXPECT_EQ(calls.sounds, std::vector<std::filesystem::path>({"chime.wav"}));
  EXPECT_EQ(actions.Countdown(), nullptr);
}

TEST(DesktopEndOfBatchTest, CancellingTheCountdownKeepsTheComputerOn) {
  Calls calls;
  ui::DesktopEndOfBatch actions(Recording(calls), 1);
  actions.ShutdownComputer();
  QTest::mouseClick(actions.Countdown()->CancelButton(), Qt::LeftButton);
  actions.WaitForCountdown();
  QTest::qWait(1500);
  EXPECT_EQ(calls.powerOffs, 0);
}

}  // namespace
}  // namespace tb::test
