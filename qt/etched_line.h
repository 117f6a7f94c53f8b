#pragma once

#include <QFrame>
#include <QRect>

namespace tb::qt {

// A lowered bevel drawn as a two-pixel etched horizontal line.
QFrame* EtchedLine(QWidget* parent, const QRect& geometry);

}  // namespace tb::qt
