#pragma once
// The small icon of a file's type, decided by its name alone: the file itself is never opened.

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

namespace tb::qt {

class FileTypeIcons {
 public:
  QIcon ForFileName(const QString& path);

 private:
  QMimeDatabase mimeTypes_;
  QHash<QString, QIcon> byMimeType_;
};

}  // namespace tb::qt
