#include "qt/file_type_icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace tb::qt {

QIcon FileTypeIcons::ForFileName(const QString& path) {
  // By the name's extension only; the desktop's icon theme gives the picture when it has one.
  const QList<QMimeType> types = mimeTypes_.mimeTypesForFileName(QFileInfo(path).fileName());
  const QString typeName = types.isEmpty() ? QString() : types.first().name();
  if (const auto cached = byMimeType_.constFind(typeName); cached != byMimeType_.constEnd()) {
    return *cached;
  }
  QIcon icon;
  if (!types.isEmpty()) {
    icon = QIcon::fromTheme(types.first().iconName(),
                            QIcon::fromTheme(types.first().genericIconName()));
  }
  if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  byMimeType_.insert(typeName, icon);
  return icon;
}

}  // namespace tb::qt
