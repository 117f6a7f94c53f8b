/*
 * Keeps one list of name patterns and derives from it both the file dialog's filter text and the
 * recursive search of a folder, so the two agree on what a video file is.
 */
#include "ui/video_files.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>

namespace tb::ui {

const QStringList& VideoFilePatterns() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QStringList patterns{"*.mov", "*.avi", "*.mpeg", "*.mpg",  "*.mp4",  "*.mkv",
                                    "*.asf", "*.3gp", "*.flv",  "*.rm",   "*.rmvb", "*.webm",
                                    "*.vob", "*.wmv", "*.divx", "*.3gp2", "*.amv",  "*.ogv"};
  return patterns;
}

QString VideoFilesFilter() {
  return QStringLiteral("Video Files (%1)").arg(VideoFilePatterns().join(' '));
}

QStringList VideoFilesInFolder(const QString& folder) {
  QStringList files;
  // Name filters compare without regard to letter case: "CLIP.AVI" is a video file too.
  QDirIterator found(folder, VideoFilePatterns(), QDir::Files, QDirIterator::Subdirectories);
  while (found.hasNext()) files << QDir::toNativeSeparators(found.next());
  // The directory iterator gives no fixed order; sorting makes the result repeatable, with "a.avi"
  // before "B.avi".
  std::sort(files.begin(), files.end(), [](const QString& left, const QString& right) {
    return left.compare(right, Qt::CaseInsensitive) < 0;
  });
  return files;
}

}  // namespace tb::ui
