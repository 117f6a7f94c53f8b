// The desktop's end of a batch with the system's power-off and sound faked: the power-off waits
// for its countdown, can be cancelled, and says so when the system refuses it; nothing else waits
// for it.

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "qt/desktop_end_of_batch.h"
#include "tests/qt/ui_fakes.h"

namespace tb::test {
namespace {

struct Calls {
  int powerOffs = 0;
  std::vector<std::filesystem::path> sounds;
  // Why the system refuses the power-off; nothing when it takes it.
  std::optional<std::string> refusal;
};

qt::DesktopEndOfBatch::SystemCalls Recording(Calls& calls) {
  return {[&calls] {
            ++calls.powerOffs;
            return calls.refusal;
          },
          [&calls](const std::filesystem::path& file) { calls.sounds.push_back(file); }};
}

TEST(DesktopEndOfBatchTest, ThePowerOffIsAskedForOnceWhenTheCountdownHasRunOut) {
  Calls calls;
  FakeDesktop desktop;
  qt::DesktopEndOfBatch actions(Recording(calls), desktop, 1);
  actions.ShutdownComputer();
  actions.ShutdownComputer();  // one countdown at a time
  actions.PlaySound("chime.wav");
  // Neither the caller nor the sound waits for the countdown: it is still open with all its time.
  EXPECT_EQ(calls.powerOffs, 0);
  EXPECT_EQ(calls.sounds, std::vector<std::filesystem::path>({"chime.wav"}));
  ASSERT_NE(actions.Countdown(), nullptr);
  EXPECT_TRUE(actions.Countdown()->isVisible());
  EXPECT_TRUE(actions.Countdown()->Text().contains("will power off in 1 second."));

  actions.WaitForCountdown();
  EXPECT_EQ(calls.powerOffs, 1);
  EXPECT_EQ(actions.Countdown(), nullptr);
  EXPECT_TRUE(desktop.errors.empty());
}

TEST(DesktopEndOfBatchTest, APowerOffThatTheSystemRefusesIsShownWithTheReason) {
  Calls calls;
  calls.refusal = "the login manager cannot be reached (no such service)";
  FakeDesktop desktop;
  qt::DesktopEndOfBatch actions(Recording(calls), desktop, 1);
  actions.ShutdownComputer();
  actions.WaitForCountdown();
  EXPECT_EQ(calls.powerOffs, 1);
  // As every error box: no full stop after a closing bracket.
  EXPECT_EQ(desktop.errors, std::vector<QString>({"Tesselbrook: The computer could not be powered "
                                                  "off: the login manager cannot be reached (no "
                                                  "such service)"}));
}

TEST(DesktopEndOfBatchTest, CancellingTheCountdownKeepsTheComputerOn) {
  Calls calls;
  FakeDesktop desktop;
  qt::DesktopEndOfBatch actions(Recording(calls), desktop, 1);
  actions.ShutdownComputer();
  const QPointer<qt::PowerOffCountdown> countdown = actions.Countdown();
  QTest::mouseClick(countdown->CancelButton(), Qt::LeftButton);
  actions.WaitForCountdown();
  // Gone, and its ticks with it: nothing is left that could power the computer off.
  EXPECT_TRUE(QTest::qWaitFor([&] { return countdown.isNull(); }, 60000));
  EXPECT_EQ(calls.powerOffs, 0);
}

}  // namespace
}  // namespace tb::test
