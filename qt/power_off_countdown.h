#pragma once
// The last chance to keep the computer on: the power-off forces every other program closed, so it
// is asked for only after a countdown that the user can cancel. The countdown does not hold up
// anything else.

#include <QDialog>
#include <QTimer>

#include "window/power_off_countdown.h"

class QLabel;
class QPushButton;

namespace tb::qt {

class PowerOffCountdown : public QDialog {
  Q_OBJECT

 public:
  explicit PowerOffCountdown(int seconds, QWidget* parent = nullptr);

  int SecondsLeft() const { return rules_.SecondsLeft(); }
  QString Text() const;
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  // The countdown reached zero: now the power-off is due.
  void elapsed();
  // The user cancelled, or closed the countdown.
  void cancelled();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Tick();
  void ShowSecondsLeft();

  window::PowerOffCountdown rules_;
  QTimer ticks_;
  QLabel* text_;
  QPushButton* cancel_;
};

}  // namespace tb::qt
