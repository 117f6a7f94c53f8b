#include "window/main_window.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/text_routines.h"
#include "settings/files_at_once.h"
#include "settings/output_folder.h"
#include "texts/batch_progress_text.h"
#include "texts/reason_sentence.h"
#include "texts/row_status_text.h"
#include "window/format_file_size.h"
#include "window/links.h"
#include "window/settings_dialog.h"
#include "window/video_files.h"

namespace tb::window {
namespace {

constexpr const char* kFolderPickerTitle = "Select a folder";

// More would make the viewer slow and tell nothing more: the log's end is what matters.
constexpr std::uint64_t kLongestLogShown = 16 * 1024 * 1024;

}  // namespace

MainWindow::MainWindow(MainWindowView& view, Services services)
    : view_(view),
      store_(services.store),
      system_(services.system),
      endOfBatch_(services.endOfBatch),
      soundFile_(services.paths.sound),
      videosFolder_(std::move(services.videosFolder)),
      decimalSeparator_(std::move(services.decimalSeparator)),
      buttons_{{RunButton::AddFiles, true},
               {RunButton::Convert, true},
               {RunButton::Remove, true},
               {RunButton::ClearAll, true},
               {RunButton::Stop, false}},
      events_([this] { view_.WakeForBatchEvents(); }),
      batch_(events_, services.system, std::move(services.paths.batch)) {}

MainWindow::~MainWindow() {
  batch_.Close();
  batch_.Join();
}

void MainWindow::Start() {
  RunHandler(view_, [this] {
    view_.SetOutputFolderText(settings::OutputFolderAtStart(store_, system_, videosFolder_));
  });
}

void MainWindow::ChooseFilesToAdd() {
  RunHandler(view_, [this] {
    std::filesystem::path folder = lastAddedFolder_;
    if (folder.empty() || !system_.DirectoryExists(folder)) folder = videosFolder_;
    const std::vector<std::filesystem::path> files = view_.ChooseVideoFiles(folder);
    if (!files.empty()) AddFiles(files);
  });
}

void MainWindow::FilesDropped(const std::vector<std::filesystem::path>& paths) {
  RunHandler(view_, [&] {
    if (AcceptsDrops()) AddVideoFiles(paths);
  });
}

void MainWindow::CommandLineFiles(const std::vector<std::filesystem::path>& named) {
  RunHandler(view_, [&] {
    // Listed by their full paths, as the dialog gives them.
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& file : named) files.push_back(platform::AbsolutePath(file));
    AddVideoFiles(files);
  });
}

void MainWindow::AddVideoFiles(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& path : paths) {
    if (system_.DirectoryExists(path)) {
      for (std::filesystem::path& file : VideoFilesInFolder(path)) files.push_back(std::move(file));
    } else if (IsVideoFileName(path)) {
      files.push_back(path);
    }
  }
  AddFiles(files);
}

void MainWindow::AddFiles(const std::vector<std::filesystem::path>& files) {
  std::vector<FileRow> added;
  for (const std::filesystem::path& file : files) {
    if (rows_.Contains(file)) continue;
    FileRow row;
    row.imageIndex = view_.AppendFileIcon(file);
    row.source = file;
    row.sizeText = FormatFileSize(system_.FileSizeOf(file), decimalSeparator_);
    row.status = kStatusReady;
    rows_.Append(row);
    added.push_back(std::move(row));
  }
  if (added.empty()) return;
  lastAddedFolder_ = added.back().source.parent_path();
  ForgetSummary();
  // One insertion for the view, however many files: ten thousand stay quick.
  view_.AppendRows(added);
}

void MainWindow::RemoveSelected() {
  RunHandler(view_, [this] { RemoveSelectedRows(); });
}

void MainWindow::RemoveSelectedRows() {
  std::vector<int> selected = view_.SelectedRows();
  std::erase_if(selected, [this](int row) { return row < 0 || row >= rows_.Count(); });
  // From the bottom up, so that the rows still to go stay where they are; each run of
  // neighbouring rows goes in one step.
  std::ranges::sort(selected, std::greater<>());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  for (std::size_t at = 0; at < selected.size();) {
    const int last = selected[at];
    int first = last;
    while (++at < selected.size() && selected[at] == first - 1) first = selected[at];
    rows_.Remove(first, last - first + 1);
    view_.RemoveRows(first, last - first + 1);
  }
  if (!selected.empty()) ForgetSummary();
}

void MainWindow::ClearAll() {
  RunHandler(view_, [this] {
    if (rows_.Count() == 0) return;
    rows_.Clear();
    view_.ClearRows();
    ForgetSummary();
  });
}

void MainWindow::PickOutputFolder() {
  RunHandler(view_, [this] { AskForOutputFolder(); });
}

void MainWindow::AskForOutputFolder() {
  const std::string shown = view_.OutputFolderText();
  const bool exists = !shown.empty() && system_.DirectoryExists(Utf8ToPath(shown));
  const std::optional<std::string> folder =
      view_.BrowseForFolder(kFolderPickerTitle, exists ? shown : std::string());
  if (!folder) return;
  view_.SetOutputFolderText(WithTrailingDelimiter(*folder));
  OutputFolderChanged();
  // Stored at once: only a picked folder is remembered, never a typed one.
  store_.SetOutputFolder(Utf8ToPath(view_.OutputFolderText()));
}

void MainWindow::OpenOutputFolder() {
  RunHandler(view_, [this] { OpenOutputFolderInShell(); });
}

void MainWindow::OpenOutputFolderInShell() {
  const std::string folder = view_.OutputFolderText();
  if (!system_.DirectoryExists(Utf8ToPath(folder))) return;
  if (!view_.OpenInShell(folder)) {
    throw std::runtime_error("Cannot open the folder \"" + folder +
                             "\": no file manager could be started");
  }
}

void MainWindow::ShowSettings() {
  RunHandler(view_, [this] { view_.ShowSettingsDialog(); });
}

void MainWindow::OpenWebsite() {
  // A browser that cannot be started is not reported.
  RunHandler(view_, [this] { view_.OpenInShell(kWebsiteAddress); });
}

void MainWindow::OpenSocialPage() {
  RunHandler(view_, [this] { view_.OpenInShell(kSocialPageAddress); });
}

void MainWindow::Convert() {
  RunHandler(view_, [this] { StartBatch(); });
}

void MainWindow::StartBatch() {
  // Batches never nest: a click that comes while one runs is ignored.
  if (batchRunning_) return;
  BatchJob job;
  for (int row = 0; row < rows_.Count(); ++row) job.sources.push_back(rows_.At(row).source);
  job.outputFolder = Utf8ToPath(view_.OutputFolderText());
  job.preset = view_.PresetIndex();
  if (const auto refusal = RefusalFor(job, system_)) {
    return view_.ShowRefusal(kApplicationTitle, RefusalText(*refusal));
  }
  // The dialog's number, as its boxes are the end-of-batch options: what the dialog shows is what
  // runs, also where the store could not be written.
  job.filesAtOnce =
      settingsDialog_ ? settingsDialog_->FilesAtOnce() : settings::FilesAtOnceForBatch(store_);
  closeCame_ = false;
  batchRunning_ = true;
  ForgetSummary();
  batchRows_ = rows_.Count();
  counts_ = {};
  batchStart_ = system_.TickCount();
  estimate_.reset();
  barShowsBatch_ = std::min(job.filesAtOnce, batchRows_) > 1;
  if (barShowsBatch_) {
    SetProgressPosition(0);
    SetProgressMaximum(100);
  }
  // The list may not change from here on. Stop comes with the batch's first news (the first
  // row's "Converting..."), so that the window never shows a running batch with no row at work.
  for (RunButton button :
       {RunButton::AddFiles, RunButton::Convert, RunButton::ClearAll, RunButton::Remove}) {
    SetButtonEnabled(button, false);
  }
  stopDue_ = true;
  try {
    batch_.Start(job);
  } catch (...) {
    // No batch runs: the window is as it was, and the error box tells why.
    stopDue_ = false;
    batchRunning_ = false;
    SetRunButtons(false);
    throw;
  }
}

void MainWindow::Stop() {
  RunHandler(view_, [this] {
    stopDue_ = false;
    batch_.Stop();
    SetButtonEnabled(RunButton::AddFiles, true);
    SetButtonEnabled(RunButton::Convert, true);
    SetButtonEnabled(RunButton::Stop, false);
  });
}

void MainWindow::PresetChanged() {
  batch_.SetPreset(view_.PresetIndex());
}

void MainWindow::OutputFolderChanged() {
  batch_.SetOutputFolder(Utf8ToPath(view_.OutputFolderText()));
}

void MainWindow::Close() {
  closeCame_ = closed_ = true;
  batch_.Close();
  batch_.Join();
  TakeBatchEvents();
}

void MainWindow::TerminationRequested() {
  terminating_ = true;
  closeCame_ = true;
  batch_.Close();
}

void MainWindow::TakeBatchEvents() {
  if (takingEvents_) return;
  takingEvents_ = true;
  try {
    for (auto events = events_.Take(); !events.empty(); events = events_.Take()) {
      for (const BatchEvent& event : events) ShowBatchEvent(event);
    }
  } catch (...) {
    takingEvents_ = false;
    throw;
  }
  takingEvents_ = false;
}

void MainWindow::ShowBatchEvents(const std::vector<BatchEvent>& events) {
  for (const BatchEvent& event : events) ShowBatchEvent(event);
}

void MainWindow::ShowBatchEvent(const BatchEvent& event) {
  if (stopDue_) {
    stopDue_ = false;
    SetButtonEnabled(RunButton::Stop, true);
  }
  if (const auto* started = std::get_if<RowStartedEvent>(&event)) {
    SetRowStatus(started->row, kStatusConverting);
    // The row being converted is always in sight, however long the list.
    view_.ScrollRowIntoView(started->row);
    if (!barShowsBatch_) {
      SetProgressPosition(0);
      SetProgressMaximum(0);
    }
  } else if (const auto* duration = std::get_if<DurationKnownEvent>(&event)) {
    if (!barShowsBatch_) SetProgressMaximum(duration->seconds);
  } else if (const auto* progress = std::get_if<ProgressEvent>(&event)) {
    if (!barShowsBatch_) SetProgressPosition(progress->seconds);
  } else if (const auto* finished = std::get_if<RowFinishedEvent>(&event)) {
    const RowOutcome& outcome = finished->outcome;
    counts_.Count(outcome.kind);
    SetRowStatus(finished->row, RowStatusText(outcome));
    rows_.SetReport(finished->row, ExplainedReasonText(outcome), DriveFitText(outcome), outcome.log,
                    outcome.elapsedMilliseconds);
    view_.ShowRowTooltip(finished->row, Tooltip(rows_.At(finished->row)));
  } else if (const auto* estimate = std::get_if<EstimateEvent>(&event)) {
    ShowEstimate(estimate->estimate);
  } else if (const auto* failed = std::get_if<BatchFailedEvent>(&event)) {
    view_.ShowError(kApplicationTitle, ErrorBoxText(failed->message));
  } else if (const auto* refused = std::get_if<BatchRefusedEvent>(&event)) {
    view_.ShowRefusal(kApplicationTitle, RefusalText(refused->refusal));
  } else if (std::holds_alternative<BatchFinishedEvent>(event)) {
    EndBatch();
  }
}

void MainWindow::EndBatch() {
  estimate_.reset();
  ShowSummary();
  // The options as the settings dialog's boxes stand when the batch ends.
  RunHandler(view_, [this] {
    if (terminating_) return;
    if (ShutdownWhenDone()) endOfBatch_.ShutdownComputer();
    if (PlaySoundWhenDone() && system_.FileExists(soundFile_)) endOfBatch_.PlaySound(soundFile_);
  });
  stopDue_ = false;
  SetRunButtons(false);
  batchRunning_ = false;
}

void MainWindow::SetRunButtons(bool running) {
  for (RunButton button :
       {RunButton::AddFiles, RunButton::Convert, RunButton::ClearAll, RunButton::Remove}) {
    SetButtonEnabled(button, !running);
  }
  SetButtonEnabled(RunButton::Stop, running);
}

void MainWindow::ShowEncoderLog(int row) {
  RunHandler(view_, [&] {
    if (row < 0 || row >= rows_.Count()) return;
    const FileRow& shown = rows_.At(row);
    std::string text = "No encoder has run for this file yet.";
    if (!shown.log.empty()) {
      const std::int64_t size = system_.FileSizeOf(shown.log);
      const std::uint64_t from =
          size > static_cast<std::int64_t>(kLongestLogShown) ? size - kLongestLogShown : 0;
      text = platform::EncoderTextToUtf8(system_.ReadFileBytes(shown.log, from, kLongestLogShown));
    }
    view_.ShowEncoderLog(PathToUtf8(shown.source), text);
  });
}

void MainWindow::SystemCommand(std::uint32_t command) {
  // The whole value counts: a command with any of its low four bits set is no close command.
  if (command != kCloseCommand) return;
  closeCame_ = true;
  batch_.Close();
}

bool MainWindow::ButtonEnabled(RunButton button) const {
  return buttons_.at(button);
}

void MainWindow::SetRowStatus(int row, const std::string& status) {
  rows_.SetStatus(row, status);
  view_.ShowRowStatus(row, status);
}

void MainWindow::ShowEstimate(const BatchEstimate& estimate) {
  estimate_ = estimate;
  view_.ShowBatchPercent(estimate.percent);
  // Set without a text of its own: the text follows once, below.
  if (barShowsBatch_) {
    progressMaximum_ = 100;
    progressPosition_ = estimate.percent;
    view_.ShowProgress(ProgressBarFor(progressMaximum_, progressPosition_));
  }
  ShowBatchText();
}

void MainWindow::ShowBatchText() {
  if (!estimate_) return;
  const ProgressBarState bar = ProgressBarFor(progressMaximum_, progressPosition_);
  const int barPercent = bar.showsPercentage ? bar.position * 100 / bar.maximum : 0;
  ShowBarText(BatchProgressText(*estimate_, barPercent),
              std::to_string(estimate_->percent) + "% \u00b7 " + kMainWindowCaption);
}

void MainWindow::ShowBarText(const std::string& text, const std::string& title) {
  // The bar moves far more often than its text changes.
  if (text == shownBarText_ && title == shownTitle_) return;
  shownBarText_ = text;
  shownTitle_ = title;
  view_.ShowBatchProgress(text, title);
}

void MainWindow::ShowSummary() {
  view_.ShowBatchPercent(std::nullopt);
  BatchCounts counts = counts_;
  counts.notConverted +=
      batchRows_ - (counts.converted + counts.failed + counts.stopped + counts.notConverted);
  const std::uint32_t took = system_.TickCount() - batchStart_;
  ShowBarText(BatchSummaryText(counts, took), kMainWindowCaption);
  summaryShown_ = true;
}

void MainWindow::ForgetSummary() {
  if (!summaryShown_) return;
  summaryShown_ = false;
  ShowBarText({}, kMainWindowCaption);
}

void MainWindow::SetProgressMaximum(int maximum) {
  progressMaximum_ = maximum;
  view_.ShowProgress(ProgressBarFor(progressMaximum_, progressPosition_));
  ShowBatchText();
}

void MainWindow::SetProgressPosition(int position) {
  progressPosition_ = position;
  view_.ShowProgress(ProgressBarFor(progressMaximum_, progressPosition_));
  ShowBatchText();
}

void MainWindow::SetButtonEnabled(RunButton button, bool enabled) {
  const bool losesFocus = !enabled && view_.ButtonHasFocus(button);
  buttons_[button] = enabled;
  view_.EnableButton(button, enabled);
  // A disabled button cannot keep the focus, and the toolkit would hand it on to the next
  // control, the output folder's box with its text selected, where the next key typed would
  // replace the folder. Convert takes it instead (Stop enables Convert before it disables
  // itself, and so does the end of a batch).
  if (losesFocus && button != RunButton::Convert && ButtonEnabled(RunButton::Convert)) {
    view_.FocusButton(RunButton::Convert);
  }
}

bool MainWindow::PlaySoundWhenDone() const {
  return settingsDialog_ && settingsDialog_->Checked(SettingsCheckBox::CheckBox1);
}

bool MainWindow::ShutdownWhenDone() const {
  return settingsDialog_ && settingsDialog_->Checked(SettingsCheckBox::CheckBox2);
}

}  // namespace tb::window
