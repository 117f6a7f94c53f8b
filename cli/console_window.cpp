#include "cli/console_window.h"

#include <algorithm>
#include <cstdio>

#include "cli/terminal_text.h"
#include "util/platform.h"

namespace tb::cli {
namespace {

// The status of a file the batch never reached.
constexpr const char* kStatusNotConverted = "Not converted";

}  // namespace

ConsoleWindow::ConsoleWindow(std::vector<std::string> files, std::string outputFolder,
                             int presetIndex, bool showProgress)
    : outputFolder_(std::move(outputFolder)),
      presetIndex_(presetIndex),
      showProgress_(showProgress) {
  for (std::string& file : files) rows_.push_back({std::move(file), kStatusReady});
}

bool ConsoleWindow::AllConverted() const {
  return std::all_of(rows_.begin(), rows_.end(),
                     [](const Row& row) { return row.status == kStatusConverted; });
}

void ConsoleWindow::SetRowStatus(int row, const std::string& status) {
  rows_[row].status = status;
  if (status == kStatusConverting) {
    currentRow_ = row;
    return;
  }
  PrintRow(rows_[row]);
}

void ConsoleWindow::PrintRow(Row& row) {
  ClearProgress();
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

void ConsoleWindow::SetProgressMaximum(int maximum) {
  maximum_ = maximum;
  DrawProgress();
}

void ConsoleWindow::SetProgressPosition(int position) {
  position_ = position;
  DrawProgress();
}

void ConsoleWindow::DrawProgress() {
  if (!showProgress_ || currentRow_ < 0) return;
  const int percent = maximum_ > 0 ? std::clamp(position_ * 100 / maximum_, 0, 100) : 0;
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  std::fprintf(stderr, "\r\033[Kfile %d of %d: %d%%", currentRow_ + 1, RowCount(), percent);
  std::fflush(stderr);
}

void ConsoleWindow::ClearProgress() {
  if (!showProgress_ || shownPercent_ < 0) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  shownPercent_ = -1;
}

void ConsoleWindow::ProcessMessages() {
  const platform::Interrupt interrupt = platform::TakeInterrupt();
  if (interrupt != platform::Interrupt::None && interrupted_ != platform::Interrupt::Close) {
    interrupted_ = interrupt;
  }
  switch (interrupt) {
    case platform::Interrupt::Stop:
      if (run_) run_->btnStopClick();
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
