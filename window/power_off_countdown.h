#pragma once
// The countdown before the power-off, as rules that each toolkit's small window shows: a tick a
// second, the text of the seconds left, and one end only (the time ran out, or the user cancelled
// or closed it).

#include <string>

namespace tb::window {

class PowerOffCountdown {
 public:
  explicit PowerOffCountdown(int seconds) : secondsLeft_(seconds) {}

  int SecondsLeft() const { return secondsLeft_; }
  std::string Text() const;
  bool Over() const { return over_; }

  // A second has passed: true when the time has run out with it, and the power-off is due.
  bool Tick();
  // Cancel, Escape, Enter or the close button: true when this ends the countdown.
  bool Cancel();

 private:
  int secondsLeft_;
  bool over_ = false;
};

}  // namespace tb::window
