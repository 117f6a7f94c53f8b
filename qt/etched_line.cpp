/*
 * Makes a sunken horizontal QFrame at the given geometry, owned by its parent widget.
 */
#include "qt/etched_line.h"

namespace tb::qt {

QFrame* EtchedLine(QWidget* parent, const QRect& geometry) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(geometry);
  return line;
}

}  // namespace tb::qt
