#pragma once
// The main window's rules: the file list (Add, drops, files named at start, Remove, Clear All),
// the output folder (at start, the picker, "Open"), the links, Settings, the close command, and
// the batch that Convert starts on a thread of its own and whose events come back here on the
// window's thread. A view (main_window_view.h) shows them and hands every click and message here.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_thread.h"
#include "engine/conversion_run.h"
#include "platform/folders.h"
#include "platform/regional_settings.h"
#include "platform/system.h"
#include "platform/waiting.h"
#include "settings/preferences.h"
#include "texts/batch_summary_text.h"
#include "window/batch_events.h"
#include "window/end_of_batch.h"
#include "window/end_of_batch_actions.h"
#include "window/file_list.h"
#include "window/main_window_view.h"

namespace tb::window {

class SettingsDialog;

// The main window's caption, when no batch runs.
inline constexpr const char* kMainWindowCaption = "Tesselbrook v1.0";

// The system's close command, as the window menu, the title bar's close button and Alt+F4 send it.
inline constexpr std::uint32_t kCloseCommand = 0xF060;

// Where the window's batches find the encoder and write their log, and where the end-of-batch
// sound is.
struct WindowPaths {
  RunPaths batch = DefaultRunPaths();
  std::filesystem::path sound = DefaultSoundFile();
};

class MainWindow {
 public:
  // What the rules work with: the stored settings, the system that runs the encoder and the
  // end-of-batch actions, where the encoder, the log and the sound are, and the user's videos
  // folder and decimal separator.
  struct Services {
    settings::Preferences& store;
    System& system;
    EndOfBatchActions& endOfBatch;
    WindowPaths paths = {};
    std::filesystem::path videosFolder = platform::VideosFolder();
    std::string decimalSeparator = platform::UserDecimalSeparator();
  };

  // Nothing is shown or read yet: the view calls Start once its controls are built.
  MainWindow(MainWindowView& view, Services services);
  // A batch still running is stopped as the close does.
  ~MainWindow();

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
  // A system command of the window (its whole value): the close command stops a running batch's
  // encoder and starts no further row.
  void SystemCommand(std::uint32_t command);
  // The window is being closed: a running batch is stopped as the close command does, and this
  // returns once it has ended (its encoder gone, its unfinished output deleted) and its last
  // events are shown.
  void Close();
  // A logout, a shutdown, or another program's termination request: a running batch is stopped
  // as the close command does, and no end-of-batch action follows it, neither now nor for a
  // batch that ends later. The program is to end at once, and a batch cut short by someone
  // ending the program is no batch whose end the user meant to power the computer off after.
  void TerminationRequested();
  // The preset or the output folder's text changed: a running batch takes it from its next row.
  void PresetChanged();
  void OutputFolderChanged();
  // On the window's thread, when the view has been woken: shows what the batch has done since.
  void TakeBatchEvents();
  // Shows the events as if a batch had sent them: the documentation's pictures of a batch.
  void ShowBatchEvents(const std::vector<BatchEvent>& events);
  // Files and folders dropped on the list: each folder gives the video files inside it, and only
  // video files are added.
  void FilesDropped(const std::vector<std::filesystem::path>& paths);
  // The files and folders named on the program's command line: added as dropped ones are.
  void CommandLineFiles(const std::vector<std::filesystem::path>& named);

  bool BatchRunning() const { return batchRunning_; }
  // The close command came, or the window was closed.
  bool CloseCame() const { return closeCame_; }
  bool Closed() const { return closed_; }
  // Drops are taken only while files may be added.
  bool AcceptsDrops() const { return ButtonEnabled(RunButton::AddFiles); }

  // Adds the files as Add does: a path already listed, or named twice, is added once; the others
  // are appended in the given order, each with its icon, its size text and "Ready...".
  void AddFiles(const std::vector<std::filesystem::path>& files);

  const FileList& Rows() const { return rows_; }
  bool ButtonEnabled(RunButton button) const;
  // As the batch set them.
  int ProgressMaximum() const { return progressMaximum_; }
  int ProgressPosition() const { return progressPosition_; }

  // What a batch shows, in the order it comes.
  void SetRowStatus(int row, const std::string& status);
  void SetButtonEnabled(RunButton button, bool enabled);
  void SetProgressMaximum(int maximum);
  void SetProgressPosition(int position);
  // The end-of-batch options: the settings dialog's boxes.
  bool PlaySoundWhenDone() const;
  bool ShutdownWhenDone() const;

 private:
  void AddVideoFiles(const std::vector<std::filesystem::path>& paths);
  void RemoveSelectedRows();
  void AskForOutputFolder();
  void OpenOutputFolderInShell();
  void StartBatch();
  void ShowBatchEvent(const BatchEvent& event);
  void EndBatch();
  void SetRunButtons(bool running);
  void ShowEstimate(const BatchEstimate& estimate);
  // The bar's text and the title for the newest estimate and the bar as it stands.
  void ShowBatchText();
  void ShowBarText(const std::string& text, const std::string& title);
  void ShowSummary();
  // The list changed, or a batch starts: the last batch's summary no longer speaks for it.
  void ForgetSummary();

  MainWindowView& view_;
  settings::Preferences& store_;
  System& system_;
  EndOfBatchActions& endOfBatch_;
  std::filesystem::path soundFile_;
  std::filesystem::path videosFolder_;
  std::string decimalSeparator_;
  SettingsDialog* settingsDialog_ = nullptr;
  FileList rows_;
  std::map<RunButton, bool> buttons_;
  int progressMaximum_ = 0;
  int progressPosition_ = 0;
  // Where the Add dialog opens: the folder of the file added last, by any way.
  std::filesystem::path lastAddedFolder_;
  bool batchRunning_ = false;
  // With several files at once the bar shows the whole batch, and the rows' positions leave it be.
  bool barShowsBatch_ = false;
  std::optional<BatchEstimate> estimate_;
  // The running or last batch: its rows, what they came to, and when it started.
  int batchRows_ = 0;
  BatchCounts counts_;
  std::uint32_t batchStart_ = 0;
  bool summaryShown_ = false;
  // What the bar's text and the title show now.
  std::string shownBarText_;
  std::string shownTitle_ = kMainWindowCaption;
  // Set when a batch starts; Stop is enabled with the first event the batch sends.
  bool stopDue_ = false;
  bool closeCame_ = false;
  bool closed_ = false;
  bool terminating_ = false;
  // Set while events are shown: a dialog that one of them opens runs messages, and a wake-up
  // that comes then leaves the events to the loop that already takes them.
  bool takingEvents_ = false;
  // Declared before the thread, which posts to it until it has ended.
  BatchEvents events_;
  BatchThread batch_;
};

}  // namespace tb::window
