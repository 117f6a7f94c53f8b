/*
 * Counts the seconds down to a single end, reached by Tick or Cancel; over_ lets only the first of
 * them return true.
 */
#include "window/power_off_countdown.h"

#include "window/power_off_texts.h"

namespace tb::window {

std::string PowerOffCountdown::Text() const {
  return PowerOffCountdownText(secondsLeft_);
}

bool PowerOffCountdown::Tick() {
  if (over_) return false;
  // From 2, the first tick leaves 1 and gives false; the second reaches 0 and ends it.
  if (--secondsLeft_ > 0) return false;
  over_ = true;
  return true;
}

bool PowerOffCountdown::Cancel() {
  if (over_) return false;
  over_ = true;
  return true;
}

}  // namespace tb::window
