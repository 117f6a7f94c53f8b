#pragma once
// The rows of the file list as the list view shows them: the source's full path (also its
// tooltip, for a path too long for its column), its size text and its status, each with its small
// icon from the list's image list. The window's rules decide the rows; this holds what is shown.
// The image list only grows: removing rows never takes an icon away, so every remaining row's
// index stays valid.

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <vector>

#include "window/file_list.h"

namespace tb::qt {

class FileListModel : public QAbstractTableModel {
 public:
  enum Column { kFileColumn, kSizeColumn, kStatusColumn, kColumnCount };

  struct Row {
    QString caption;
    QString sizeText;
    QString status;
    QString tooltip;
    int imageIndex = -1;
  };

  using QAbstractTableModel::QAbstractTableModel;

  // The icon's index in the image list.
  int AppendImage(const QIcon& icon);
  int ImageCount() const { return static_cast<int>(images_.size()); }

  // Appends the rows at the end, in their order, as one insertion.
  void AppendRows(const std::vector<window::FileRow>& rows);
  void RemoveRows(int first, int count);
  // All rows in one reset, so that the list is redrawn once.
  void Clear();
  void SetStatus(int row, const QString& status);
  void SetTooltip(int row, const QString& tooltip);

  int Count() const { return static_cast<int>(rows_.size()); }
  const Row& At(int row) const { return rows_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<Row> rows_;
  std::vector<QIcon> images_;
};

}  // namespace tb::qt
