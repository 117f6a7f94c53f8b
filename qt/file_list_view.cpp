#include "qt/file_list_view.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>

#include "platform/file_names.h"
#include "qt/file_list_model.h"

namespace tb::qt {
namespace {

// The dropped entry's path as the system spells it. A name that is not UTF-8 (where names are
// bytes) keeps its own bytes from the address: the toolkit's text would replace them.
std::filesystem::path LocalPath(const QUrl& url) {
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (url.host().isEmpty() && QString::fromUtf8(bytes).toUtf8() != bytes) {
    return bytes.toStdString();
  }
  return Utf8ToPath(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
}

// The File column's cells: two files deep in one folder differ in their names, at the end of
// their paths, so the middle goes when the column is too narrow.
class PathDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideMiddle;
  }
};

}  // namespace

FileListView::FileListView(QWidget* parent) : QTableView(parent) {
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit encoderLogWanted(index.row()); });
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setIconSize(QSize(16, 16));
  setAcceptDrops(true);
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
  setItemDelegateForColumn(FileListModel::kFileColumn, new PathDelegate(this));
}

void FileListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete)) {
    event->accept();
    emit removeWanted();
    return;
  }
  // Ctrl+A (select all) is the view's own.
  QTableView::keyPressEvent(event);
}

void FileListView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
  if (!index.isValid()) return QTableView::contextMenuEvent(event);
  QMenu menu(this);
  const QAction* show = menu.addAction(QStringLiteral("Show encoder log"));
  if (menu.exec(event->globalPos()) == show) emit encoderLogWanted(index.row());
}

std::vector<int> FileListView::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool FileListView::Accepts(const QMimeData* data) const {
  if (!data || !data->hasUrls() || (dropsAllowed_ && !dropsAllowed_())) return false;
  const QList<QUrl> urls = data->urls();
  return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
  if (!Accepts(event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
  if (!Accepts(event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void FileListView::dropEvent(QDropEvent* event) {
  if (!Accepts(event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
  std::vector<std::filesystem::path> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(LocalPath(url));
  }
  if (!paths.empty()) emit filesDropped(paths);
}

}  // namespace tb::qt
