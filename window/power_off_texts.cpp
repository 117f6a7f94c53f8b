/*
 * Builds the two power-off messages: the countdown's, worded anew for the seconds left, and the
 * failure's, which goes through ErrorBoxText.
 */
#include "window/power_off_texts.h"

#include "platform/text_routines.h"

namespace tb::window {

std::string PowerOffCountdownText(int secondsLeft) {
  // Only 1 takes the singular; 0 reads "0 seconds".
  const std::string unit = secondsLeft == 1 ? " second" : " seconds";
  return "The conversion is over. The computer will power off in " + std::to_string(secondsLeft) +
         unit + ".\nPrograms that are still open will be closed.";
}

std::string PowerOffFailedText(const std::string& reason) {
  return ErrorBoxText("The computer could not be powered off: " + reason);
}

}  // namespace tb::window
