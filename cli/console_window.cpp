/*
 * Turns a run's calls into console output: row lines go to standard output, while failure reasons,
 * errors and the progress text go to standard error. SetRowStatus prints a status as it arrives,
 * and SetRowReport then relies on the status already stored in the row. The progress text sits on
 * the terminal's current line, so rows, reasons and errors erase it before they print. Interrupts
 * are polled in ProcessMessages, which WaitForEvents calls before it sleeps.
 */
#include "cli/console_window.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "cli/terminal_text.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/waiting.h"

namespace tb::cli {
namespace {

// The status of a file the batch never reached.
constexpr const char* kStatusNotConverted = "Not converted";

// The log's bytes under a new name of their own, made exclusively, then renamed to the kept
// name: a link that someone planted at that name in a shared folder is replaced, never followed.
// Empty when it worked, else why not.
std::string KeepLog(const std::filesystem::path& log, const std::filesystem::path& kept) {
  std::string bytes;
  try {
    bytes = platform::ReadFileBytes(log);
  } catch (const std::exception& error) {
    return error.what();
  }
  // The new name lies in the kept log's own folder, so the rename need not cross file systems. The
  // random number gives names such as "clip.log.new-12345".
  const std::filesystem::path fresh =
      kept.parent_path() / (kept.filename().native() +
                            Utf8ToPath(".new-" + std::to_string(std::random_device()())).native());
  if (!platform::WriteNewFile(fresh, bytes)) return "the folder refuses a new file";
  if (!platform::RenameReplacing(fresh, kept)) {
    // A failed rename must not leave the temporary copy behind.
    platform::DeleteFileForced(fresh);
    return "the file cannot be replaced";
  }
  return {};
}

}  // namespace

ConsoleWindow::ConsoleWindow(std::vector<std::string> files, std::string outputFolder,
                             int presetIndex, bool showProgress, std::filesystem::path keepLogs)
    : outputFolder_(std::move(outputFolder)),
      presetIndex_(presetIndex),
      showProgress_(showProgress),
      keepLogs_(std::move(keepLogs)) {
  for (std::string& file : files) rows_.push_back({std::move(file), kStatusReady});
}

// True when there are no rows at all.
bool ConsoleWindow::AllConverted() const {
  return std::all_of(rows_.begin(), rows_.end(),
                     [](const Row& row) { return row.status == kStatusConverted; });
}

void ConsoleWindow::SetRowStatus(int row, const std::string& status) {
  rows_[row].status = status;
  // "Converting" is stored but not printed, since a line once written to standard output cannot be
  // taken back.
  if (status != kStatusConverting) PrintRow(rows_[row]);
}

void ConsoleWindow::SetRowReport(int row, const RowReport& report) {
  // Why it failed, below its status line, indented: on standard error, so that the status lines
  // stay one a file for whoever reads standard output.
  if (!report.reason.empty() && rows_[row].status.starts_with(kStatusErrorPrefix)) {
    ClearProgress();
    std::string reason = report.reason;
    // Split before escaping, because TerminalText would turn the line breaks into "\n" text. With
    // "a\nb", start 0 and end 1 print "a", start 2 and end 3 print "b", then start 4 passes the
    // size 3 and ends the loop.
    for (std::size_t start = 0; start <= reason.size();) {
      const std::size_t end = std::min(reason.find('\n', start), reason.size());
      const std::string line = "  " + TerminalText(reason.substr(start, end - start)) + "\n";
      std::fwrite(line.data(), 1, line.size(), stderr);
      start = end + 1;
    }
    std::fflush(stderr);
  }
  if (report.log.empty()) return;
  if (!keepLogs_.empty() && !report.destination.empty()) {
    // The stem drops the last extension: "clip.mp4" is kept as "clip.log".
    const std::filesystem::path kept =
        keepLogs_ / (report.destination.stem().native() + std::filesystem::path(".log").native());
    if (const std::string failure = KeepLog(report.log, kept); !failure.empty()) {
      std::fprintf(stderr, "tesselbrook-cli: cannot keep the log as %s: %s\n",
                   TerminalText(PathToUtf8(kept)).c_str(), failure.c_str());
    }
  }
  // Nothing else reads it: it need not wait for the program's end.
  platform::DeleteFileForced(report.log);
}

void ConsoleWindow::PrintRow(Row& row) {
  ClearProgress();
  // Marks the row so that PrintRowsNotReached does not give it a second line.
  row.printed = true;
  const std::string line = TerminalText(row.caption) + "\t" + TerminalText(row.status) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void ConsoleWindow::PrintRowsNotReached() {
  for (Row& row : rows_) {
    if (row.printed) continue;
    row.status = kStatusNotConverted;
    PrintRow(row);
  }
}

void ConsoleWindow::ShowBatchProgress(const std::optional<BatchEstimate>& estimate) {
  if (!showProgress_) return;
  if (!estimate) return ClearProgress();
  const std::string text = BatchProgressText(*estimate);
  // An unchanged text is not redrawn.
  if (text == shownProgress_) return;
  shownProgress_ = text;
  // Returns to the first column and erases to the line's end, so a shorter text leaves no remains
  // of a longer one.
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  std::fflush(stderr);
}

void ConsoleWindow::ClearProgress() {
  if (!showProgress_ || shownProgress_.empty()) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  shownProgress_.clear();
}

void ConsoleWindow::ProcessMessages() {
  const platform::Interrupt interrupt = platform::TakeInterrupt();
  // Close is final here: a Ctrl+C after it still reaches the run below but no longer changes what
  // Interrupted() reports.
  if (interrupt != platform::Interrupt::None && interrupted_ != platform::Interrupt::Close) {
    interrupted_ = interrupt;
  }
  switch (interrupt) {
    case platform::Interrupt::Stop:
      // Null until Attach is called.
      if (run_) run_->Stop();
      break;
    case platform::Interrupt::Close:
      if (run_) run_->NoteCloseCommand();
      terminated_ = true;
      break;
    case platform::Interrupt::None:
      break;
  }
}

void ConsoleWindow::WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                                  std::uint32_t milliseconds) {
  ProcessMessages();
  std::vector<platform::WaitHandle> all = handles;
  // Lets an interrupt end the sleep early; the next ProcessMessages call then takes it.
  all.push_back(platform::InterruptWaitHandle());
  platform::WaitForHandles(all, milliseconds);
}

void ConsoleWindow::ShowRefusal(const std::string&, const std::string& text) {
  refused_ = true;
  std::fprintf(stderr, "%s\n", text.c_str());
}

void ConsoleWindow::ShowError(const std::string&, const std::string& text) {
  failed_ = true;
  ClearProgress();
  std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
}

}  // namespace tb::cli
