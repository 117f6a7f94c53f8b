/*
 * Keeps the state a real window would keep, so that later calls see the effect of earlier ones:
 * rows grow and shrink, and a disabled button can't take the focus. Questions to the user are
 * recorded first and then answered from the front of a queue. WakeForBatchEvents and WaitForWake
 * are the one pair meant for two threads and share a flag under a lock; the other members have no
 * lock and belong to the test's own thread.
 */
#include "tests/window/fake_views.h"

#include <chrono>
#include <stdexcept>

#include "platform/file_names.h"

namespace tb::test {

std::vector<std::string> FakeMainWindowView::Captions() const {
  std::vector<std::string> captions;
  for (const window::FileRow& row : rows) captions.push_back(PathToUtf8(row.source));
  return captions;
}

std::vector<std::string> FakeMainWindowView::Statuses() const {
  std::vector<std::string> statuses;
  for (const window::FileRow& row : rows) statuses.push_back(row.status);
  return statuses;
}

std::vector<int> FakeMainWindowView::ImageIndexes() const {
  std::vector<int> indexes;
  for (const window::FileRow& row : rows) indexes.push_back(row.imageIndex);
  return indexes;
}

int FakeMainWindowView::AppendFileIcon(const std::filesystem::path& file) {
  iconFiles.push_back(PathToUtf8(file));
  // The index of the entry just added: the first file gets 0, the second 1.
  return static_cast<int>(iconFiles.size()) - 1;
}

void FakeMainWindowView::AppendRows(const std::vector<window::FileRow>& added) {
  rows.insert(rows.end(), added.begin(), added.end());
}

void FakeMainWindowView::RemoveRows(int first, int count) {
  // Removes first up to, but not including, first + count: 1 and 2 take out rows 1 and 2. The
  // range must lie within rows, as erase doesn't check it.
  rows.erase(rows.begin() + first, rows.begin() + first + count);
}

void FakeMainWindowView::ClearRows() {
  ++clears;
  rows.clear();
}

void FakeMainWindowView::ShowRowStatus(int row, const std::string& status) {
  // A row outside the list makes at() throw before the change is recorded.
  rows.at(row).status = status;
  statusChanges.push_back(std::to_string(row) + ": " + status);
}

void FakeMainWindowView::ShowSettingsDialog() {
  ++settingsShown;
  if (onSettingsDialog) onSettingsDialog();
}

void FakeMainWindowView::WakeForBatchEvents() {
  {
    const std::lock_guard hold(wakeLock_);
    // The flag outlasts the notification, so a wake-up that comes before the wait isn't lost.
    wakePending_ = true;
  }
  woken_.notify_all();
}

void FakeMainWindowView::WaitForWake(std::uint32_t milliseconds) {
  std::unique_lock hold(wakeLock_);
  // Returns at once if a wake-up is already pending, and goes back to sleep if woken without one.
  woken_.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return wakePending_; });
  // Several wake-ups before this point count as one, so the caller must handle all that is
  // waiting, not one event for each wake-up.
  wakePending_ = false;
}

void FakeMainWindowView::EnableButton(RunButton button, bool enabled) {
  buttons[button] = enabled;
  if (!enabled && focus == Name(button)) focus = "edOutputDir";
}

void FakeMainWindowView::FocusButton(RunButton button) {
  if (buttons[button]) focus = Name(button);
}

std::vector<std::filesystem::path> FakeMainWindowView::ChooseVideoFiles(
    const std::filesystem::path& folder) {
  // Recorded before the failure and the cancelled case, so a test can see the folder in those
  // cases too.
  fileDialogFolders.push_back(PathToUtf8(folder));
  if (!fileDialogFailure.empty()) throw std::runtime_error(fileDialogFailure);
  if (chosenFiles.empty()) return {};
  std::vector<std::filesystem::path> files;
  for (const std::string& file : chosenFiles.front()) files.push_back(Utf8ToPath(file));
  chosenFiles.pop_front();
  return files;
}

std::optional<std::string> FakeMainWindowView::BrowseForFolder(const std::string& title,
                                                               const std::string& folder) {
  folderPickerTitles.push_back(title);
  folderPickerFolders.push_back(folder);
  if (chosenFolders.empty()) return std::nullopt;
  // A copy, because pop_front destroys the queue's element. An entry without a value means
  // cancelled, just like an empty queue.
  const std::optional<std::string> chosen = chosenFolders.front();
  chosenFolders.pop_front();
  return chosen;
}

bool FakeMainWindowView::OpenInShell(const std::string& target) {
  // Targets the shell refused leave no trace in opened.
  if (shellOpens) opened.push_back(target);
  return shellOpens;
}

std::string FakeMainWindowView::Name(RunButton button) {
  switch (button) {
    case RunButton::AddFiles:
      return "btnAddFiles";
    case RunButton::Convert:
      return "btnConvert";
    case RunButton::Remove:
      return "btnRemove";
    case RunButton::ClearAll:
      return "btnClearAll";
    case RunButton::Stop:
      return "btnStop";
  }
  return {};
}

void FakeSettingsDialogView::ShowChecked(window::SettingsCheckBox box, bool checked) {
  shown[box] = checked;
  // Recorded even when the box already had this state, so needless updates show up in a test.
  shownChanges.push_back(
      std::string(box == window::SettingsCheckBox::CheckBox1 ? "CheckBox1" : "CheckBox2") + "=" +
      (checked ? "1" : "0"));
}

void FakeSettingsDialogView::ShowFilesAtOnce(int files) {
  shownFiles = files;
  shownChanges.push_back("FilesAtOnce=" + std::to_string(files));
}

}  // namespace tb::test
