#pragma once
// The texts of the power-off that a batch asks for when it ends: the countdown that can still
// cancel it, and the message when the system would not power off.

#include <string>

namespace tb::window {

std::string PowerOffCountdownText(int secondsLeft);
// The reason is the system's or the login manager's own words.
std::string PowerOffFailedText(const std::string& reason);

}  // namespace tb::window
