#include "qt/classic_font.h"

#include <QStringList>

namespace tb::qt {

QFont ClassicFont(const QString& family, int pixelHeight) {
  QFont font;
  // Liberation Sans has the metrics of the classic desktop sans fonts, so texts keep their widths.
  font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace tb::qt
