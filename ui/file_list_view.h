#pragma once
// The file list as the window shows it: report view with grid lines, whole rows selected, several
// at a time, nothing edited in place. Files and folders dropped on it are handed to the window.

#include <QStringList>
#include <QTableView>
#include <functional>

namespace tb::ui {

class FileListView : public QTableView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

  // Drops are taken only while this says yes (while files may be added).
  void SetDropsAllowed(std::function<bool()> allowed) { dropsAllowed_ = std::move(allowed); }
  // The sorted positions of the selected rows.
  std::vector<int> SelectedRows() const;

 signals:
  // Dropped files in the drop's order, each folder replaced by the video files inside it.
  void filesDropped(const QStringList& files);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Accepts(const QMimeData* data) const;

  std::function<bool()> dropsAllowed_;
};

}  // namespace tb::ui
