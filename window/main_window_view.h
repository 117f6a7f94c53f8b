#pragma once
// What the main window's rules ask of the window that shows them: its controls, its dialogs and
// message boxes, and a wake-up for the batch's events. The desktop windows (qt/, win32/)
// implement it with their toolkits; the tests with plain data.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/waiting.h"
#include "window/file_list.h"
#include "window/handler_errors.h"
#include "window/progress_bar.h"
#include "window/run_button.h"

namespace tb::window {

class MainWindowView : public ErrorBoxView {
 public:
  // --- The file list. The rules keep the rows; the view shows them.

  // Appends the small icon of the file's type, by its name alone, to the list's image list and
  // gives its index. The image list only grows.
  virtual int AppendFileIcon(const std::filesystem::path& file) = 0;
  virtual void AppendRows(const std::vector<FileRow>& rows) = 0;
  virtual void RemoveRows(int first, int count) = 0;
  // All rows at once, redrawn once.
  virtual void ClearRows() = 0;
  virtual void ShowRowStatus(int row, const std::string& status) = 0;
  // Scrolls the list as little as needed for the row to be seen whole.
  virtual void ScrollRowIntoView(int row) = 0;
  // What the pointer resting on the row shows (see Tooltip in file_list.h).
  virtual void ShowRowTooltip(int row, const std::string& text) = 0;
  // The positions of the selected rows, in any order.
  virtual std::vector<int> SelectedRows() const = 0;

  // --- The controls the rules read or set.

  virtual std::string OutputFolderText() const = 0;
  virtual void SetOutputFolderText(const std::string& folder) = 0;
  virtual int PresetIndex() const = 0;
  virtual void ShowProgress(const ProgressBarState& bar) = 0;
  // While a batch runs, the progress bar's text tells how far it is and the window's title the
  // batch's percentage; once it has ended, the text tells how it went. An empty text gives the bar
  // back its own percentage, and the title is the window's caption again.
  virtual void ShowBatchProgress(const std::string& barText, const std::string& title) = 0;
  // The batch's percentage, for a system that shows it outside the window (a taskbar button);
  // none when no batch runs.
  virtual void ShowBatchPercent(std::optional<int> /*percent*/) {}
  virtual void EnableButton(RunButton button, bool enabled) = 0;
  virtual bool ButtonHasFocus(RunButton button) const = 0;
  virtual void FocusButton(RunButton button) = 0;

  // --- Dialogs, message boxes and the shell.

  // The file-open dialog of Add, opened in the folder given: several existing video files, full
  // paths in the dialog's order; none when cancelled.
  virtual std::vector<std::filesystem::path> ChooseVideoFiles(
      const std::filesystem::path& folder) = 0;
  // A file-system folder, as the picker gives it (no trailing delimiter but for a root); nothing
  // when cancelled. The picker opens at the folder given, or where the system likes when it is
  // empty.
  virtual std::optional<std::string> BrowseForFolder(const std::string& title,
                                                     const std::string& folder) = 0;
  // The settings dialog, modal, centred over the window.
  virtual void ShowSettingsDialog() = 0;
  // Opens a document, folder or web address with the desktop's default program; false when no
  // program could be started for it.
  virtual bool OpenInShell(const std::string& target) = 0;
  // A row's whole encoder log, read-only, with a way to copy it.
  virtual void ShowEncoderLog(const std::string& title, const std::string& text) = 0;
  // A warning that a command cannot run, kept on top of every window.
  virtual void ShowRefusal(const std::string& caption, const std::string& text) = 0;

  // --- The batch's events.

  // Called on the batch's thread, whenever events wait: the view has its own thread call
  // MainWindow::TakeBatchEvents soon (a queued call, a posted message), even while a dialog or a
  // message box is open.
  virtual void WakeForBatchEvents() = 0;
};

}  // namespace tb::window
