#pragma once
// The main window's rules: the file list (Add, drops, files named at start, Remove, Clear All),
// the output folder (at start, the picker, "Open"), the links, Settings, the close command, and
// all that a batch reads and writes of the window. A view (main_window_view.h) shows them and
// hands every click and message here.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/end_of_batch_actions.h"
#include "engine/run_window.h"
#include "platform/folders.h"
#include "platform/regional_settings.h"
#include "platform/system.h"
#include "platform/waiting.h"
#include "settings/preferences.h"
#include "window/file_list.h"
#include "window/main_window_view.h"

namespace tb::window {

class SettingsDialog;

// The main window's caption, when no batch runs.
inline constexpr const char* kMainWindowCaption = "Tesselbrook v1.0";

// The system's close command, as the window menu, the title bar's close button and Alt+F4 send it.
inline constexpr std::uint32_t kCloseCommand = 0xF060;

class MainWindow : public RunWindow {
 public:
  // What the rules work with: the stored settings, the system that runs the encoder and the
  // end-of-batch actions, where the encoder, the log and the sound are, and the user's videos
  // folder and decimal separator.
  struct Services {
    settings::Preferences& store;
    System& system;
    EndOfBatchActions& endOfBatch;
    RunPaths paths = DefaultRunPaths();
    std::filesystem::path videosFolder = platform::VideosFolder();
    std::string decimalSeparator = platform::UserDecimalSeparator();
  };

  // Nothing is shown or read yet: the view calls Start once its controls are built.
  MainWindow(MainWindowView& view, Services services);

  // The dialog whose check boxes are the end-of-batch options.
  void SetSettingsDialog(SettingsDialog* dialog) { settingsDialog_ = dialog; }

  // Handlers; an error that escapes one ends it and is shown in an error box.
  void Start();
  void ChooseFilesToAdd();
  void RemoveSelected();
  void ClearAll();
  void PickOutputFolder();
  void OpenOutputFolder();
  void ShowSettings();
  void OpenWebsite();
  void OpenSocialPage();
  void Convert();
  void Stop();
  // Double-click on a row, or "Show encoder log" in its menu: the row's whole encoder log.
  void ShowEncoderLog(int row);
  // A system command of the window (its whole value): the close command notes IsClosing.
  void SystemCommand(std::uint32_t command);
  // Files and folders dropped on the list: each folder gives the video files inside it, and only
  // video files are added.
  void FilesDropped(const std::vector<std::string>& paths);
  // The program's arguments (its own name first): the files and folders named there are added as
  // dropped ones are.
  void CommandLineFiles(const std::vector<std::string>& arguments);

  // The application is ending: its main window has been closed.
  void NoteTerminated() { terminated_ = true; }
  // Drops are taken only while files may be added.
  bool AcceptsDrops() const { return ButtonEnabled(RunButton::AddFiles); }

  // Adds the files as Add does: a path already listed, or named twice, is added once; the others
  // are appended in the given order, each with its icon, its size text and "Ready...".
  void AddFiles(const std::vector<std::string>& files);

  const FileList& Rows() const { return rows_; }
  bool ButtonEnabled(RunButton button) const;
  // As the run set them.
  int ProgressMaximum() const { return progressMaximum_; }
  int ProgressPosition() const { return progressPosition_; }
  ConversionRun& Run() { return run_; }

  // RunWindow
  int RowCount() const override { return rows_.Count(); }
  std::string RowCaption(int row) const override { return rows_.At(row).caption; }
  void SetRowStatus(int row, const std::string& status) override;
  void SetRowReport(int row, const RowReport& report) override;
  void ShowBatchProgress(const std::optional<BatchEstimate>& estimate) override;
  std::string OutputFolderText() const override { return view_.OutputFolderText(); }
  int PresetIndex() const override { return view_.PresetIndex(); }
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void SetButtonEnabled(RunButton button, bool enabled) override;
  bool PlaySoundWhenDone() const override;
  bool ShutdownWhenDone() const override;
  void ProcessMessages() override { view_.ProcessMessages(); }
  void WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                     std::uint32_t milliseconds) override {
    view_.WaitForEvents(handles, milliseconds);
  }
  bool Terminated() const override { return terminated_; }
  std::string ApplicationTitle() const override { return kApplicationTitle; }
  void ShowRefusal(const std::string& caption, const std::string& text) override {
    view_.ShowRefusal(caption, text);
  }
  void ShowError(const std::string& caption, const std::string& text) override {
    view_.ShowError(caption, text);
  }

 private:
  void AddVideoFiles(const std::vector<std::string>& paths);
  void RemoveSelectedRows();
  void AskForOutputFolder();
  void OpenOutputFolderInShell();

  MainWindowView& view_;
  settings::Preferences& store_;
  System& system_;
  std::filesystem::path videosFolder_;
  std::string decimalSeparator_;
  SettingsDialog* settingsDialog_ = nullptr;
  FileList rows_;
  std::map<RunButton, bool> buttons_;
  int progressMaximum_ = 0;
  int progressPosition_ = 0;
  bool terminated_ = false;
  ConversionRun run_;
};

}  // namespace tb::window
