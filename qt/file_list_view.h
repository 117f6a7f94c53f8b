#pragma once
// The file list as the window shows it: report view with grid lines, whole rows selected, several
// at a time, nothing edited in place. A path too long for its column loses its middle, so that the
// file's name stays in sight. Files and folders dropped on it are handed to the window; Delete asks
// for the selected rows to go, and Ctrl+A selects every row.

#include <QTableView>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tb::qt {

class FileListView : public QTableView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

  // Drops are taken only while this says yes (while files may be added).
  void SetDropsAllowed(std::function<bool()> allowed) { dropsAllowed_ = std::move(allowed); }
  // The sorted positions of the selected rows.
  std::vector<int> SelectedRows() const;

 signals:
  // The local paths of the dropped files and folders, in the drop's order.
  void filesDropped(const std::vector<std::filesystem::path>& paths);
  // A double-click on a row, or "Show encoder log" in its context menu.
  void encoderLogWanted(int row);
  // The Delete key, whatever is selected.
  void removeWanted();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Accepts(const QMimeData* data) const;

  std::function<bool()> dropsAllowed_;
};

}  // namespace tb::qt
