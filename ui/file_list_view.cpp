/*
 * Shows the file list as a table and turns drops from other programs into a list of native paths.
 * The three drag handlers ask Accepts anew each time, since the owner's permission callback may
 * change its answer during a drag. A drop is resolved here and leaves as the filesDropped signal;
 * the model is never asked to take the data, and the view adds no rows itself.
 */
#include "ui/file_list_view.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "ui/video_files.h"

namespace tb::ui {

FileListView::FileListView(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setIconSize(QSize(16, 16));
  setAcceptDrops(true);
  // Qt delivers a scroll area's drag events to its viewport, so that widget has to accept drops
  // too.
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(false);
  verticalHeader()->hide();
  // Every row has the same height, so ten thousand rows cost nothing to lay out.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(18);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

std::vector<int> FileListView::SelectedRows() const {
  std::vector<int> rows;
  // There is no selection model until a model has been set.
  if (!selectionModel()) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  // Qt promises no order for selectedRows, while callers get ascending positions.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// With no callback set, drops are allowed. One local file among the URLs is enough here; dropEvent
// skips the others.
bool FileListView::Accepts(const QMimeData* data) const {
  if (!data || !data->hasUrls() || (dropsAllowed_ && !dropsAllowed_())) return false;
  const QList<QUrl> urls = data->urls();
  return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
  if (!Accepts(event->mimeData())) return event->ignore();
  // The copy action is forced so that the source does not take the drop for a move and delete its
  // files.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// The base class would ask the model whether the data fits at this position; this override takes
// the drop anywhere on the list.
void FileListView::dragMoveEvent(QDragMoveEvent* event) {
  if (!Accepts(event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void FileListView::dropEvent(QDropEvent* event) {
  if (!Accepts(event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls()) {
    // A web link dragged along with files is passed over without spoiling the rest.
    if (!url.isLocalFile()) continue;
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    if (QFileInfo(path).isDir()) {
      // A folder without video files adds nothing.
      files << VideoFilesInFolder(path);
    } else {
      // A file dropped directly is passed on whatever its extension; the patterns apply only
      // inside folders.
      files << path;
    }
  }
  if (!files.isEmpty()) emit filesDropped(files);
}

}  // namespace tb::ui
