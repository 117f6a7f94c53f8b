/*
 * Shows a countdown dialog driven by a one-second timer: each timeout steps the rules object,
 * which holds the count, and the label is refreshed from its text. When the rules report the end,
 * the dialog emits elapsed and closes itself. The Cancel button closes it earlier through
 * closeEvent.
 */
#include "qt/power_off_countdown.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/application.h"

namespace tb::qt {

PowerOffCountdown::PowerOffCountdown(int seconds, QWidget* parent)
    : QDialog(parent), rules_(seconds) {
  setWindowTitle(ApplicationTitle());
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The dialog deletes itself once closed, so it must be made with new.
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
  text_->setText(QString::fromStdString(rules_.Text()));
}

QString PowerOffCountdown::Text() const {
  return text_->text();
}

void PowerOffCountdown::Tick() {
  if (!rules_.Tick()) return ShowSecondsLeft();
  ticks_.stop();
  emit elapsed();
  close();
}

// Also runs after Tick has emitted elapsed, so the result of rules_.Cancel() decides whether
// cancelled is emitted too.
void PowerOffCountdown::closeEvent(QCloseEvent* event) {
  ticks_.stop();
  if (rules_.Cancel()) emit cancelled();
  QDialog::closeEvent(event);
}

}  // namespace tb::qt
