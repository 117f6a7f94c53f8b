/*
 * Loads pictures from Qt resource paths, so a QGuiApplication must exist before any call; a
 * missing resource gives a null pixmap, not an error.
 */
#include "qt/pictures.h"

namespace tb::qt {

QPixmap BannerPicture() {
  return QPixmap(QStringLiteral(":/pictures/banner.png"));
}

QPixmap SocialLinkPicture() {
  return QPixmap(QStringLiteral(":/pictures/social.png"));
}

QPixmap LogoPicture() {
  return QPixmap(QStringLiteral(":/pictures/icon-48.png"));
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {64, 48, 32, 24, 16}) {
    icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace tb::qt
