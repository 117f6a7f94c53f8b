#pragma once
// The rows of the file list: the source's full path, its size text and its status, each with the
// index of its small icon in the list's image list. The image list only grows: removing rows never
// takes an icon away, so every remaining row's index stays valid.

#include <QAbstractTableModel>
#include <QIcon>
#include <QSet>
#include <QString>
#include <vector>

namespace tb::ui {

class FileListModel : public QAbstractTableModel {
 public:
  enum Column { kFileColumn, kSizeColumn, kStatusColumn, kColumnCount };

  struct Row {
    QString caption;
    QString sizeText;
    QString status;
    int imageIndex = -1;
  };

  using QAbstractTableModel::QAbstractTableModel;

  // Whether a row's caption equals the text, letter case ignored (whole texts only).
  bool HasCaption(const QString& caption) const;
  // The icon's index in the image list.
  int AppendImage(const QIcon& icon);
  int ImageCount() const { return static_cast<int>(images_.size()); }

  // Appends the rows at the end, in their order, as one insertion.
  void AppendRows(std::vector<Row> rows);
  // Removes the rows at these positions; the others keep their order.
  void RemoveRows(std::vector<int> positions);
  void Clear();
  void SetStatus(int row, const QString& status);

  int Count() const { return static_cast<int>(rows_.size()); }
  const Row& At(int row) const { return rows_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // Case-folded captions: the duplicate test looks one up instead of walking the rows.
  static QString CaptionKey(const QString& caption) { return caption.toCaseFolded(); }

  std::vector<Row> rows_;
  QSet<QString> captionKeys_;
  std::vector<QIcon> images_;
};

}  // namespace tb::ui
