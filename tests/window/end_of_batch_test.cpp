/*
 * Checks the power-off at the end of a batch in two parts. The countdown is driven by itself, one
 * Tick for each second, until it runs out or is cancelled. EndOfBatch then opens a countdown
 * through a recording view and asks for the power-off when the callback it gave that view is run,
 * so the test plays the window, the timer and the system.
 */
#include "window/end_of_batch.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/power_off_countdown.h"

namespace tb::window {
namespace {

TEST(PowerOffCountdownTest, EndsOnceWhenTheTimeRunsOutOrTheUserCancels) {
  PowerOffCountdown ranOut(2);
  EXPECT_EQ(ranOut.Text(),
            "The conversion is over. The computer will power off in 2 seconds.\n"
            "Programs that are still open will be closed.");
  // From 2, the first Tick leaves 1 and returns false; the second leaves 0 and returns true, the
  // single signal to act on.
  EXPECT_FALSE(ranOut.Tick());
  EXPECT_EQ(ranOut.SecondsLeft(), 1);
  EXPECT_NE(ranOut.Text().find("in 1 second."), std::string::npos);
  EXPECT_TRUE(ranOut.Tick());
  EXPECT_TRUE(ranOut.Over());
  // Nothing after the end: no second power-off, no cancel.
  EXPECT_FALSE(ranOut.Tick());
  EXPECT_FALSE(ranOut.Cancel());

  PowerOffCountdown cancelled(60);
  EXPECT_TRUE(cancelled.Cancel());
  // The first Cancel has ended the countdown, so a repeat reports false and a Tick no longer
  // counts, though 60 seconds were left.
  EXPECT_FALSE(cancelled.Cancel());
  EXPECT_FALSE(cancelled.Tick());
}

struct CountdownsSeen : EndOfBatch::View {
  bool open = false;
  std::vector<int> opened;
  // Kept rather than run, so that the test decides when the time is up.
  std::function<void()> elapsed;
  std::vector<std::string> errors;

  bool CountdownOpen() const override { return open; }
  void OpenCountdown(int seconds, std::function<void()> whenElapsed) override {
    open = true;
    opened.push_back(seconds);
    elapsed = std::move(whenElapsed);
  }
  void ShowPowerOffError(const std::string& text) override { errors.push_back(text); }
};

TEST(EndOfBatchTest, OneCountdownAtATimeAndARefusedPowerOffIsShownWithItsReason) {
  CountdownsSeen view;
  int requests = 0;
  EndOfBatch endOfBatch({[&]() -> std::optional<std::string> {
                           ++requests;
                           return "the login manager said no";
                         },
                         nullptr},
                        view, 30);
  endOfBatch.ShutdownComputer();
  // The view still reports an open countdown, so this second call opens nothing and opened holds a
  // single 30.
  endOfBatch.ShutdownComputer();
  EXPECT_EQ(view.opened, std::vector<int>{30});
  EXPECT_EQ(requests, 0);

  view.open = false;
  view.elapsed();
  // The returned text is a refusal's reason: one request, one error that quotes it.
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_NE(view.errors[0].find("The computer could not be powered off: the login manager said no"),
            std::string::npos);
  // No sound call handed in: nothing plays, nothing fails.
  endOfBatch.PlaySound("chime.wav");
}

}  // namespace
}  // namespace tb::window
