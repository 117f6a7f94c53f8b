#pragma once
// The main window written with the system's own controls: the controls, their layout at the
// monitor's DPI, fonts, colours and pictures, and the wiring of every click, drop and system
// command to the window's rules (window/main_window.h), which this window shows through the
// MainWindowView operations below.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <vector>

#include "platform/system.h"
#include "platform/waiting.h"
#include "win32/dpi.h"
#include "win32/file_type_icons.h"
#include "win32/fonts.h"
#include "win32/list_info_tips.h"
#include "win32/pictures.h"
#include "win32/taskbar_progress.h"
#include "win32/tooltips.h"
#include "win32/window_base.h"
#include "window/main_window.h"
#include "window/main_window_layout.h"
#include "window/main_window_view.h"

namespace tb::win32 {

class Desktop;
class SettingsDialog;

class MainWindow : public WindowBase, public window::MainWindowView {
 public:
  // What the window works with: the desktop's dialogs and shell, the stored settings, the
  // system that runs the encoder and the end-of-batch actions, and where the encoder, the log and
  // the sound are. The program ends when the window has gone, unless endsProgram is off (a test
  // makes one window after another).
  struct Services {
    Desktop& desktop;
    settings::Preferences& store;
    System& system;
    window::EndOfBatchActions& endOfBatch;
    window::WindowPaths paths = {};
    bool endsProgram = true;
  };

  // Builds the controls, hidden, then sets up the output folder.
  explicit MainWindow(Services services);
  ~MainWindow() override;

  // The dialog whose check boxes are the end-of-batch options.
  void SetSettingsDialog(SettingsDialog* dialog);
  window::MainWindow& Logic() { return logic_; }
  // Shows the window, centred on its monitor's work area the first time.
  void Show(int showCommand = SW_SHOWNORMAL);
  // The hint that the pointer shows on the control.
  std::wstring HintOf(HWND control) const { return hints_->HintOf(control); }
  HIMAGELIST ImageList() const { return icons_->List(); }
  // What the taskbar button is told of the batch.
  const TaskbarProgress& Taskbar() const { return taskbar_; }
  // The tooltip over the list's rows.
  const ListInfoTips& RowTips() const { return *rowTips_; }

  // The controls, in creation order (later ones lie on top).
  HWND Image1 = nullptr;
  HWND Label1 = nullptr;
  HWND Image2 = nullptr;
  HWND Bevel1 = nullptr;
  HWND Bevel2 = nullptr;
  HWND Label2 = nullptr;
  HWND Bevel3 = nullptr;
  HWND Label3 = nullptr;
  HWND Bevel4 = nullptr;
  HWND Label4 = nullptr;
  HWND Image3 = nullptr;
  HWND btnConvert = nullptr;
  HWND ProgressBar1 = nullptr;
  HWND Lv = nullptr;
  HWND btnAddFiles = nullptr;
  HWND btnStop = nullptr;
  HWND btnRemove = nullptr;
  HWND btnClearAll = nullptr;
  HWND edOutputDir = nullptr;
  HWND Button3 = nullptr;
  HWND Button4 = nullptr;
  HWND btnSettings = nullptr;
  HWND ComboBox1 = nullptr;

  // MainWindowView
  int AppendFileIcon(const std::filesystem::path& file) override;
  void AppendRows(const std::vector<window::FileRow>& rows) override;
  void RemoveRows(int first, int count) override;
  void ClearRows() override;
  void ShowRowStatus(int row, const std::string& status) override;
  void ShowRowTooltip(int row, const std::string& text) override;
  void ScrollRowIntoView(int row) override;
  std::vector<int> SelectedRows() const override;
  std::string OutputFolderText() const override;
  void SetOutputFolderText(const std::string& folder) override;
  int PresetIndex() const override;
  void ShowProgress(const window::ProgressBarState& bar) override;
  void ShowBatchProgress(const std::string& barText, const std::string& title) override;
  void ShowBatchPercent(std::optional<int> percent) override;
  void EnableButton(RunButton button, bool enabled) override;
  bool ButtonHasFocus(RunButton button) const override;
  void FocusButton(RunButton button) override;
  std::vector<std::filesystem::path> ChooseVideoFiles(const std::filesystem::path& folder) override;
  std::optional<std::string> BrowseForFolder(const std::string& title,
                                             const std::string& folder) override;
  void ShowSettingsDialog() override;
  bool OpenInShell(const std::string& target) override;
  void ShowEncoderLog(const std::string& title, const std::string& text) override;
  void ShowRefusal(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  void WakeForBatchEvents() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Placement {
    HWND control;
    DesignRect rect;
    // A label is as wide as its text needs, at least as wide as designed.
    bool fitsText = false;
    window::ControlFont font;
  };

  void BuildControls();
  void SetKeyboardOrder();
  // Positions, fonts and pictures at the scale; again whenever the window's DPI changes.
  void Layout(const Scale& scale);
  void ComposePictures(const Scale& scale);
  HWND Control(window::MainWindowControl id) const {
    return controls_[static_cast<std::size_t>(id)];
  }
  HWND ButtonFor(RunButton button) const;
  void OnCommand(int id, int notification);
  void Convert();
  void Close();
  LRESULT ColourStatic(HDC dc, HWND control);
  // The system's bar draws no text: its text is drawn over it, centred.
  static LRESULT CALLBACK ProgressBarProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR id, DWORD_PTR self);
  void PaintProgressBar(HDC target);
  static LRESULT CALLBACK ListProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR self);
  void FilesDropped(HDROP drop);
  LRESULT OnNotify(const NMHDR& header, LPARAM lParam);
  void OnListKey(WORD key);
  // The File column's text for the row: its path, shortened in the middle to the column's width.
  void GiveFileText(NMLVDISPINFOW& info) const;
  void OfferEncoderLog(POINT screen);
  // The bar's text: the whole batch's progress while a batch runs, else the file's percentage.
  void ShowProgressText();
  // Files that another start of the program handed over: taken as named on the command line,
  // unless a batch holds the list.
  LRESULT TakeHandedFiles(const COPYDATASTRUCT& data);

  Desktop& desktop_;
  bool endsProgram_;
  SettingsDialog* settingsDialog_ = nullptr;
  std::vector<Placement> placements_;
  // The controls, indexed by their ids in the layout table.
  std::vector<HWND> controls_;
  std::unique_ptr<Tooltips> hints_;
  std::unique_ptr<ListInfoTips> rowTips_;
  std::unique_ptr<FileTypeIcons> icons_;
  Font font_;
  Font boldFont_;
  Font linkFont_;
  Bitmap banner_;
  Bitmap socialPicture_;
  Bitmap logo_;
  HBRUSH bannerBrush_ = nullptr;
  // Handed files waiting to be added, once the start that sent them has had its answer.
  std::vector<std::filesystem::path> handedFiles_;
  // Each row's full path (the list asks for the File column's text when it draws it) and what its
  // tooltip says.
  struct ShownRow {
    std::wstring path;
    std::wstring tooltip;
  };
  std::vector<ShownRow> shownRows_;
  window::ProgressBarState progressBar_;
  TaskbarProgress taskbar_;
  std::string batchText_;
  // The control that had the focus when the window was last active.
  HWND savedFocus_ = nullptr;
  bool placed_ = false;
  window::MainWindow logic_;
};

}  // namespace tb::win32
