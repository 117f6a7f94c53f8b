// The Windows end of a batch with the system's power-off and sound faked: the power-off waits for
// its countdown, can be cancelled, and says so when the system refuses it; nothing else waits
// for it.

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/win32/win32_fakes.h"
#include "tests/win32/win32_fixture.h"
#include "win32/desktop_end_of_batch.h"

namespace tb::test {
namespace {

struct Calls {
  int powerOffs = 0;
  std::vector<std::filesystem::path> sounds;
  // Why the system refuses the power-off; nothing when it takes it.
  std::optional<std::string> refusal;
};

win32::DesktopEndOfBatch::SystemCalls Recording(Calls& calls) {
  return {[&calls] {
            ++calls.powerOffs;
            return calls.refusal;
          },
          [&calls](const std::filesystem::path& file) { calls.sounds.push_back(file); }};
}

TEST(DesktopEndOfBatchTest, ThePowerOffIsAskedForOnceWhenTheCountdownHasRunOut) {
  Calls calls;
  FakeDesktop desktop;
  win32::DesktopEndOfBatch actions(Recording(calls), desktop, 1);
  actions.ShutdownComputer();
  actions.ShutdownComputer();  // one countdown at a time
  actions.PlaySound("chime.wav");
  // Neither the caller nor the sound waits for the countdown: it is still open with all its time.
  EXPECT_EQ(calls.powerOffs, 0);
  EXPECT_EQ(calls.sounds, std::vector<std::filesystem::path>{"chime.wav"});
  ASSERT_NE(actions.Countdown(), nullptr);
  const HWND countdown = actions.Countdown()->Handle();
  EXPECT_TRUE(IsWindowVisible(countdown));
  EXPECT_NE(GetWindowLongPtrW(countdown, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(TextOf(countdown), "Tesselbrook");
  EXPECT_NE(actions.Countdown()->Text().find("will power off in 1 second."), std::string::npos);
  EXPECT_EQ(TextOf(actions.Countdown()->CancelButton()), "Cancel");

  actions.WaitForCountdown();
  EXPECT_EQ(calls.powerOffs, 1);
  EXPECT_EQ(actions.Countdown(), nullptr);
  EXPECT_FALSE(IsWindow(countdown));
  EXPECT_TRUE(desktop.errors.empty());
}

TEST(DesktopEndOfBatchTest, APowerOffThatTheSystemRefusesIsShownWithTheReason) {
  Calls calls;
  calls.refusal = "the system refused the request";
  FakeDesktop desktop;
  win32::DesktopEndOfBatch actions(Recording(calls), desktop, 1);
  actions.ShutdownComputer();
  actions.WaitForCountdown();
  EXPECT_EQ(calls.powerOffs, 1);
  EXPECT_EQ(desktop.errors,
            std::vector<std::string>{
                "Tesselbrook: The computer could not be powered off: the system refused the "
                "request."});
}

TEST(DesktopEndOfBatchTest, CancellingTheCountdownKeepsTheComputerOn) {
  Calls calls;
  FakeDesktop desktop;
  win32::DesktopEndOfBatch actions(Recording(calls), desktop, 1);
  actions.ShutdownComputer();
  const HWND countdown = actions.Countdown()->Handle();
  Click(actions.Countdown()->CancelButton());
  EXPECT_EQ(actions.Countdown(), nullptr);
  actions.WaitForCountdown();
  // Gone, and its timer with it: nothing is left that could power the computer off.
  EXPECT_FALSE(IsWindow(countdown));
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(calls.powerOffs, 0);
}

}  // namespace
}  // namespace tb::test
