#pragma once
// The main window: the list of source files, the output folder with its picker and its "Open"
// button, the preset list, Convert and Stop, the progress of the current file, Settings and the
// two links to the maker's pages. A batch runs inside the Convert handler and reaches the window
// through the RunWindow operations below.

#include <QWidget>

#include "engine/conversion_run.h"
#include "engine/run_window.h"
#include "ui/file_type_icons.h"
#include "util/system.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tb::ui {

class ClickableLabel;
class Desktop;
class FileListModel;
class FileListView;
class SettingsStore;
class TFrmSettings;

class TForm1 : public QWidget, public RunWindow {
  Q_OBJECT

 public:
  // What the window works with: the desktop's dialogs and shell, the stored settings, the
  // system that runs the encoder and the end-of-batch actions, and where the encoder, the log and
  // the sound are.
  struct Services {
    Desktop& desktop;
    SettingsStore& store;
    System& system;
    EndOfBatchActions& endOfBatch;
    RunPaths paths = DefaultRunPaths();
  };

  // Builds the controls, then sets up the output folder.
  explicit TForm1(Services services, QWidget* parent = nullptr);

  // The dialog whose check boxes are the end-of-batch options.
  void SetSettingsDialog(TFrmSettings* dialog) { settingsDialog_ = dialog; }
  ConversionRun& Run() { return run_; }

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
  // The rows of Lv with their image list.
  FileListModel* LvItems;

  void FormCreate();
  void btnAddFilesClick();
  void btnRemoveClick();
  void btnClearAllClick();
  void Button3Click();
  void Button4Click();
  void btnSettingsClick();
  void Label1Click();
  void Image2Click();
  void btnConvertClick() { run_.btnConvertClick(); }
  void btnStopClick() { run_.btnStopClick(); }
  // Adds the files as Add does: duplicates (letter case ignored) are skipped, the others appended
  // in the given order.
  void AddFiles(const QStringList& files);

  // The progress bar's range and position as the run set them.
  int ProgressMaximum() const { return progressMaximum_; }
  int ProgressPosition() const { return progressPosition_; }

  // RunWindow
  int RowCount() const override;
  std::string RowCaption(int row) const override;
  void SetRowStatus(int row, const std::string& status) override;
  std::string OutputFolderText() const override;
  int PresetIndex() const override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void SetButtonEnabled(RunButton button, bool enabled) override;
  bool PlaySoundWhenDone() const override;
  bool ShutdownWhenDone() const override;
  void ProcessMessages() override;
  void WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                     std::uint32_t milliseconds) override;
  bool Terminated() const override { return terminated_; }
  std::string ApplicationTitle() const override;
  void ShowRefusal(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;

 protected:
  // The user closes the window (title-bar button, Alt+F4, the window menu): a running batch stops
  // its encoder and starts no further row, and the program ends when the batch has returned.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void ConnectHandlers();
  void ShowProgress();
  // Connects a control's signal to a handler whose errors are shown in an error box.
  template <class Sender, class Signal, class Handler>
  void OnSignal(Sender* sender, Signal signal, Handler handler);

  Desktop& desktop_;
  SettingsStore& store_;
  System& system_;
  TFrmSettings* settingsDialog_ = nullptr;
  FileTypeIcons icons_;
  int progressMaximum_ = 0;
  int progressPosition_ = 0;
  bool terminated_ = false;
  bool placed_ = false;
  ConversionRun run_;
};

}  // namespace tb::ui
