#include "qt/power_off_countdown.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/application.h"
#include "window/power_off_texts.h"

namespace tb::qt {

PowerOffCountdown::PowerOffCountdown(int seconds, QWidget* parent)
    : QDialog(parent), secondsLeft_(seconds) {
  setWindowTitle(ApplicationTitle());
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);

  text_ = new QLabel(this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  ShowSecondsLeft();

  connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
  connect(&ticks_, &QTimer::timeout, this, &PowerOffCountdown::Tick);
  ticks_.start(1000);
}

void PowerOffCountdown::ShowSecondsLeft() {
  text_->setText(QString::fromStdString(window::PowerOffCountdownText(secondsLeft_)));
}

QString PowerOffCountdown::Text() const {
  return text_->text();
}

void PowerOffCountdown::Tick() {
  if (--secondsLeft_ > 0) return ShowSecondsLeft();
  ticks_.stop();
  over_ = true;
  emit elapsed();
  close();
}

void PowerOffCountdown::closeEvent(QCloseEvent* event) {
  ticks_.stop();
  if (!over_) {
    over_ = true;
    emit cancelled();
  }
  QDialog::closeEvent(event);
}

}  // namespace tb::qt
