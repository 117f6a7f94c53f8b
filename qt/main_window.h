#pragma once
// The main window as Qt shows it: the controls, their layout, fonts and colours, and the wiring of
// every click, drop and close to the window's rules (window/main_window.h), which this window
// shows through the MainWindowView operations below.

#include <QWidget>

#include "platform/system.h"
#include "platform/waiting.h"
#include "qt/file_type_icons.h"
#include "window/main_window.h"
#include "window/main_window_view.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tb::qt {

class ClickableLabel;
class Desktop;
class FileListModel;
class FileListView;
class SettingsDialog;

class MainWindow : public QWidget, public window::MainWindowView {
  Q_OBJECT

 public:
  // What the window works with: the desktop's dialogs and shell, the stored settings, the
  // system that runs the encoder and the end-of-batch actions, and where the encoder, the log and
  // the sound are.
  struct Services {
    Desktop& desktop;
    settings::Preferences& store;
    System& system;
    window::EndOfBatchActions& endOfBatch;
    window::WindowPaths paths = {};
  };

  // Builds the controls, then sets up the output folder.
  explicit MainWindow(Services services, QWidget* parent = nullptr);

  // The dialog whose check boxes are the end-of-batch options.
  void SetSettingsDialog(SettingsDialog* dialog);
  window::MainWindow& Logic() { return logic_; }

  // The controls, in creation order (later ones lie on top).
  QLabel* Image1;
  ClickableLabel* Label1;
  ClickableLabel* Image2;
  QFrame* Bevel1;
  QFrame* Bevel2;
  QLabel* Label2;
  QFrame* Bevel3;
  QLabel* Label3;
  QFrame* Bevel4;
  QLabel* Label4;
  QLabel* Image3;
  QPushButton* btnConvert;
  QProgressBar* ProgressBar1;
  FileListView* Lv;
  QPushButton* btnAddFiles;
  QPushButton* btnStop;
  QPushButton* btnRemove;
  QPushButton* btnClearAll;
  QLineEdit* edOutputDir;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* btnSettings;
  QComboBox* ComboBox1;
  // The rows of Lv with their image list, as shown.
  FileListModel* LvItems;

  // MainWindowView
  int AppendFileIcon(const std::filesystem::path& file) override;
  void AppendRows(const std::vector<window::FileRow>& rows) override;
  void RemoveRows(int first, int count) override;
  void ClearRows() override;
  void ShowRowStatus(int row, const std::string& status) override;
  void ScrollRowIntoView(int row) override;
  std::vector<int> SelectedRows() const override;
  std::string OutputFolderText() const override;
  void SetOutputFolderText(const std::string& folder) override;
  int PresetIndex() const override;
  void ShowProgress(const window::ProgressBarState& bar) override;
  void ShowBatchProgress(const std::string& barText, const std::string& title) override;
  void ShowRowTooltip(int row, const std::string& text) override;
  void ShowEncoderLog(const std::string& title, const std::string& text) override;
  void EnableButton(RunButton button, bool enabled) override;
  bool ButtonHasFocus(RunButton button) const override;
  void FocusButton(RunButton button) override;
  std::vector<std::filesystem::path> ChooseVideoFiles(const std::filesystem::path& folder) override;
  std::optional<std::string> BrowseForFolder(const std::string& title,
                                             const std::string& folder) override;
  void ShowSettingsDialog() override;
  bool OpenInShell(const std::string& target) override;
  void ShowRefusal(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  void WakeForBatchEvents() override;

 protected:
  // The user closes the window (title-bar button, Alt+F4, the window menu): a running batch stops
  // its encoder, and the window goes once the batch has ended.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void ConnectHandlers();
  QPushButton* ButtonFor(RunButton button) const;

  Desktop& desktop_;
  SettingsDialog* settingsDialog_ = nullptr;
  FileTypeIcons icons_;
  // The folder text as the rules gave it, and as the box shows it: a name that is not UTF-8
  // keeps its bytes until the user edits the box.
  std::string folderGiven_;
  QString folderShown_;
  QString batchText_;
  window::ProgressBarState progressBar_;
  bool placed_ = false;
  window::MainWindow logic_;
};

}  // namespace tb::qt
