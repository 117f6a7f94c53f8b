/*
 * Holds the rows behind the file list and tells attached Qt views of each change through the
 * begin/end and dataChanged calls. Rows enter through AppendRows, change only in their status and
 * leave through RemoveRows or Clear. A set of case-folded captions is kept in step with the rows,
 * so HasCaption needs no walk over them. Icons sit in a separate list that rows refer to by index,
 * so an icon has to be appended first to know the index its row should carry.
 */
#include "ui/file_list_model.h"

#include <algorithm>
#include <functional>

namespace tb::ui {

bool FileListModel::HasCaption(const QString& caption) const {
  return captionKeys_.contains(CaptionKey(caption));
}

int FileListModel::AppendImage(const QIcon& icon) {
  images_.push_back(icon);
  return static_cast<int>(images_.size()) - 1;
}

void FileListModel::AppendRows(std::vector<Row> rows) {
  // Qt expects last >= first in beginInsertRows, which an empty batch would break.
  if (rows.empty()) return;
  const int first = Count();
  // Both ends are inclusive: with 3 rows present and 2 added, the new rows are 3 to 4.
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  for (Row& row : rows) {
    // The key is taken before the move on the next line empties the caption.
    captionKeys_.insert(CaptionKey(row.caption));
    rows_.push_back(std::move(row));
  }
  endInsertRows();
}

void FileListModel::RemoveRows(std::vector<int> positions) {
  std::erase_if(positions, [this](int position) { return position < 0 || position >= Count(); });
  // From the bottom up, so that the positions still to go stay where they are; each run of
  // neighbouring rows goes in one step.
  std::sort(positions.begin(), positions.end(), std::greater<>());
  // unique drops only neighbouring duplicates, so it relies on the sort. A duplicate left in would
  // end a run early and then remove a second row.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  // For positions 2, 5, 1 the sorted order is 5, 2, 1: the first pass removes row 5, the second
  // finds first = 1 and last = 2 and removes both together.
  for (std::size_t at = 0; at < positions.size();) {
    const int last = positions[at];
    int first = last;
    while (++at < positions.size() && positions[at] == first - 1) first = positions[at];
    beginRemoveRows({}, first, last);
    // The keys come from the captions, so they go before the rows are erased.
    for (int row = first; row <= last; ++row) captionKeys_.remove(CaptionKey(rows_[row].caption));
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    endRemoveRows();
  }
}

void FileListModel::Clear() {
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  // The icons stay, so indexes handed out by AppendImage remain valid after a clear.
  captionKeys_.clear();
  endResetModel();
}

void FileListModel::SetStatus(int row, const QString& status) {
  // at() throws std::out_of_range for a bad row, before anything changes.
  Row& target = rows_.at(row);
  // An unchanged status causes no signal and so no repaint.
  if (target.status == status) return;
  target.status = status;
  const QModelIndex cell = index(row, kStatusColumn);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  // A table has no tree below its cells, so a valid parent has no children.
  return parent.isValid() ? 0 : Count();
}

int FileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  const Row& row = rows_[index.row()];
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
  // The default imageIndex of -1, or one past the list, gives no icon instead of an invalid
  // access.
  if (role == Qt::DecorationRole && index.column() == kFileColumn && row.imageIndex >= 0 &&
      row.imageIndex < ImageCount()) {
    return images_[row.imageIndex];
  }
  return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kFileColumn:
      return QStringLiteral("File");
    case kSizeColumn:
      return QStringLiteral("Size");
    case kStatusColumn:
      return QStringLiteral("Status");
  }
  return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the empty area outside the rows.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

}  // namespace tb::ui
