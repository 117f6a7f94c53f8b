#pragma once
// Windows of plain data for the windows' rules: what the rules show is kept, what they ask is
// answered from queues the test fills, and the toolkit's one habit that matters is kept too: a
// button disabled while it has the focus hands the focus on to the output folder's box.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/waiting.h"
#include "window/main_window_view.h"
#include "window/settings_dialog_view.h"

namespace tb::test {

class FakeMainWindowView : public window::MainWindowView {
 public:
  // What the window shows.
  std::vector<window::FileRow> rows;
  // "row: status" of every status shown, in order.
  std::vector<std::string> statusChanges;
  std::vector<std::string> iconFiles;  // the file each icon was appended for, by index
  int clears = 0;
  std::vector<int> scrolledTo;
  std::map<int, std::string> tooltips;
  std::vector<std::string> batchTexts;
  // The bar as it stood when each of those texts came.
  std::vector<window::ProgressBarState> barsAtTexts;
  std::string title = "Tesselbrook v1.0";
  // "title\ntext" of every log shown.
  std::vector<std::string> logsShown;
  std::string outputFolder;
  int presetIndex = 0;
  window::ProgressBarState progress;
  std::map<RunButton, bool> buttons{{RunButton::AddFiles, true},
                                    {RunButton::Convert, true},
                                    {RunButton::Remove, true},
                                    {RunButton::ClearAll, true},
                                    {RunButton::Stop, false}};
  // The control with the focus: "btnConvert", "btnStop", ..., or "edOutputDir".
  std::string focus = "btnConvert";

  // The user's answers and choices: the selected rows; the next file dialogs and folder pickers
  // (none left, or an empty folder, means "cancelled"); whether the shell can open anything.
  std::vector<int> selected;
  std::deque<std::vector<std::string>> chosenFiles;
  std::deque<std::optional<std::string>> chosenFolders;
  std::string fileDialogFailure;
  bool shellOpens = true;

  // What the window was asked to show: "caption: text" for message boxes.
  std::vector<std::string> folderPickerTitles;
  // Where each file dialog and folder picker was asked to open.
  std::vector<std::string> fileDialogFolders;
  std::vector<std::string> folderPickerFolders;
  std::vector<std::string> opened;
  std::vector<std::string> refusals;
  std::vector<std::string> errors;
  int settingsShown = 0;
  // Runs in place of the modal settings dialog.
  std::function<void()> onSettingsDialog;

  std::vector<std::string> Captions() const;
  std::vector<std::string> Statuses() const;
  std::vector<int> ImageIndexes() const;

  int AppendFileIcon(const std::filesystem::path& file) override;
  void AppendRows(const std::vector<window::FileRow>& added) override;
  void RemoveRows(int first, int count) override;
  void ClearRows() override;
  void ShowRowStatus(int row, const std::string& status) override;
  void ScrollRowIntoView(int row) override { scrolledTo.push_back(row); }
  void ShowRowTooltip(int row, const std::string& text) override { tooltips[row] = text; }
  void ShowBatchProgress(const std::string& barText, const std::string& title) override {
    batchTexts.push_back(barText);
    barsAtTexts.push_back(progress);
    this->title = title;
  }
  void ShowEncoderLog(const std::string& title, const std::string& text) override {
    logsShown.push_back(title + "\n" + text);
  }
  std::vector<int> SelectedRows() const override { return selected; }
  std::string OutputFolderText() const override { return outputFolder; }
  void SetOutputFolderText(const std::string& folder) override { outputFolder = folder; }
  int PresetIndex() const override { return presetIndex; }
  void ShowProgress(const window::ProgressBarState& bar) override { progress = bar; }
  void EnableButton(RunButton button, bool enabled) override;
  bool ButtonHasFocus(RunButton button) const override { return focus == Name(button); }
  void FocusButton(RunButton button) override;
  std::vector<std::filesystem::path> ChooseVideoFiles(const std::filesystem::path& folder) override;
  std::optional<std::string> BrowseForFolder(const std::string& title,
                                             const std::string& folder) override;
  void ShowSettingsDialog() override;
  bool OpenInShell(const std::string& target) override;
  void ShowRefusal(const std::string& caption, const std::string& text) override {
    refusals.push_back(caption + ": " + text);
  }
  void ShowError(const std::string& caption, const std::string& text) override {
    errors.push_back(caption + ": " + text);
  }
  // From the batch's thread.
  void WakeForBatchEvents() override;
  // Sleeps until the batch asks for a wake-up or the time has passed.
  void WaitForWake(std::uint32_t milliseconds);

  static std::string Name(RunButton button);

 private:
  std::mutex wakeLock_;
  std::condition_variable woken_;
  bool wakePending_ = false;
};

class FakeSettingsDialogView : public window::SettingsDialogView {
 public:
  // What the boxes show, and every state they were set to, in order ("CheckBox2=1",
  // "FilesAtOnce=2").
  std::map<window::SettingsCheckBox, bool> shown{{window::SettingsCheckBox::CheckBox1, true},
                                                 {window::SettingsCheckBox::CheckBox2, false}};
  int shownFiles = 1;
  std::vector<std::string> shownChanges;
  int closes = 0;
  std::vector<std::string> errors;

  void ShowChecked(window::SettingsCheckBox box, bool checked) override;
  void ShowFilesAtOnce(int files) override;
  void CloseDialog() override { ++closes; }
  void ShowError(const std::string& caption, const std::string& text) override {
    errors.push_back(caption + ": " + text);
  }
};

}  // namespace tb::test
