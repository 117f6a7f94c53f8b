#pragma once
// A text or a picture that acts as a link: a hand pointer over it and a signal on a click.

#include <QLabel>

namespace tb::qt {

class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tb::qt
