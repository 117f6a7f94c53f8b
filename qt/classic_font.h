#pragma once

#include <QFont>
#include <QString>

namespace tb::qt {

// The named font at a character height in pixels; where the machine lacks it, the closest sans
// font at the same height.
QFont ClassicFont(const QString& family, int pixelHeight);

}  // namespace tb::qt
