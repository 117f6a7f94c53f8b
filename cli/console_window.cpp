#include "cli/console_window.h"

#include <algorithm>
#include <cstdio>

#include "util/platform.h"

namespace tb::cli {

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
  ClearProgress();
  std::printf("%s\t%s\n", rows_[row].caption.c_str(), status.c_str());
  std::fflush(stdout);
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

void ConsoleWindow::ShowRefusal(const std::string&, const std::string& text) {
  refused_ = true;
  std::fprintf(stderr, "%s\n", text.c_str());
}

void ConsoleWindow::ShowError(const std::string&, const std::string& text) {
  failed_ = true;
  ClearProgress();
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace tb::cli
