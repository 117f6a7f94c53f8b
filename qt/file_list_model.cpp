/*
 * Keeps the displayed rows and their icons in two vectors and answers Qt's view from them. Every
 * change to the rows is announced through the matching begin/end pair or dataChanged, without
 * which an attached view would show stale cells. A row refers to its icon by index, so an icon is
 * appended before the row that uses it can show it.
 */
#include "qt/file_list_model.h"

#include "platform/file_names.h"
#include "window/main_window_layout.h"

namespace tb::qt {

int FileListModel::AppendImage(const QIcon& icon) {
  images_.push_back(icon);
  // The new icon's position: with two icons stored before, the size is now 3 and the index 2.
  return static_cast<int>(images_.size()) - 1;
}

void FileListModel::AppendRows(const std::vector<window::FileRow>& rows) {
  if (rows.empty()) return;
  const int first = Count();
  // Qt wants the last row inclusive: three rows added to five give 5 to 7. An empty batch would
  // give a last row before the first, hence the early return.
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  for (const window::FileRow& row : rows) {
    rows_.push_back({QString::fromStdString(PathToUtf8(row.source)),
                     QString::fromStdString(row.sizeText), QString::fromStdString(row.status),
                     QString::fromStdString(window::Tooltip(row)), row.imageIndex});
  }
  endInsertRows();
}

void FileListModel::RemoveRows(int first, int count) {
  if (count <= 0) return;
  beginRemoveRows({}, first, first + count - 1);
  // The end of erase is exclusive, unlike the range announced above: first 2 and count 3 remove
  // rows 2, 3 and 4.
  rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
  endRemoveRows();
}

void FileListModel::Clear() {
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void FileListModel::SetStatus(int row, const QString& status) {
  // at() throws std::out_of_range for a row that does not exist.
  Row& target = rows_.at(row);
  if (target.status == status) return;
  target.status = status;
  const QModelIndex cell = index(row, kStatusColumn);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void FileListModel::SetTooltip(int row, const QString& tooltip) {
  rows_.at(row).tooltip = tooltip;
  emit dataChanged(index(row, kFileColumn), index(row, kStatusColumn), {Qt::ToolTipRole});
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so any valid parent has none.
  return parent.isValid() ? 0 : Count();
}

int FileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  const Row& row = rows_[index.row()];
  // Over any cell of the row: its full path, and after a conversion why it failed and its time.
  if (role == Qt::ToolTipRole) return row.tooltip;
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kFileColumn:
        return row.caption;
      case kSizeColumn:
        return row.sizeText;
      case kStatusColumn:
        return row.status;
    }
  }
  // An index outside the image list, such as the default -1, leaves the cell without an icon.
  if (role == Qt::DecorationRole && index.column() == kFileColumn && row.imageIndex >= 0 &&
      row.imageIndex < ImageCount()) {
    return images_[row.imageIndex];
  }
  return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= static_cast<int>(window::kFileListColumns.size())) return {};
  return QString::fromUtf8(window::kFileListColumns[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

}  // namespace tb::qt
