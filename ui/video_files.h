#pragma once
// Which files count as video files: the patterns of the Add dialog's one filter, also used for
// the files inside a folder that is dropped on the list.

#include <QString>
#include <QStringList>

namespace tb::ui {

// The 18 name patterns, in the dialog's order.
const QStringList& VideoFilePatterns();
// The dialog's filter: "Video Files" with every pattern.
QString VideoFilesFilter();
// The video files anywhere inside the folder, in path order (letter case ignored); links to
// folders are not followed.
QStringList VideoFilesInFolder(const QString& folder);

}  // namespace tb::ui
