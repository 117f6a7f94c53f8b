#include "cli/console_batch.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "cli/terminal_text.h"
#include "engine/drive_names.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_routines.h"
#include "platform/waiting.h"
#include "texts/batch_progress_text.h"
#include "texts/batch_summary_text.h"
#include "texts/reason_sentence.h"
#include "texts/row_status_text.h"

namespace tb::cli {
namespace {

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
  const std::filesystem::path fresh =
      kept.parent_path() / (kept.filename().native() +
                            Utf8ToPath(".new-" + std::to_string(std::random_device()())).native());
  if (!platform::WriteNewFile(fresh, bytes)) return "the folder refuses a new file";
  if (!platform::RenameReplacing(fresh, kept)) {
    platform::DeleteFileForced(fresh);
    return "the file cannot be replaced";
  }
  return {};
}

std::vector<std::filesystem::path> AbsolutePaths(std::vector<std::filesystem::path> files) {
  for (std::filesystem::path& file : files) file = platform::AbsolutePath(file);
  return files;
}

}  // namespace

ConsoleBatch::ConsoleBatch(std::vector<std::filesystem::path> files, bool showProgress,
                           std::filesystem::path keepLogs, System& system)
    : showProgress_(showProgress),
      keepLogs_(std::move(keepLogs)),
      listedSources_(system, AbsolutePaths(files)) {
  for (std::filesystem::path& file : files) rows_.push_back({std::move(file), std::nullopt});
}

std::filesystem::path ConsoleBatch::KeptLogName(const std::filesystem::path& destination) const {
  const std::string stem = PathToUtf8(destination.stem());
  std::filesystem::path kept = keepLogs_ / Utf8ToPath(FittedName(stem, ".log"));
  // Never over a listed source: its log takes a number instead, as an output would.
  for (int copy = 2; listedSources_.Holds(kept); ++copy) {
    kept = keepLogs_ / Utf8ToPath(FittedName(stem, " (" + std::to_string(copy) + ").log"));
  }
  return kept;
}

bool ConsoleBatch::AllConverted() const {
  return std::all_of(rows_.begin(), rows_.end(), [](const Row& row) {
    return row.outcome && row.outcome->kind == RowOutcomeKind::Converted;
  });
}

void ConsoleBatch::RowFinished(int row, const RowOutcome& outcome) {
  rows_[row].outcome = outcome;
  PrintRow(rows_[row]);
  ReportRow(outcome);
}

void ConsoleBatch::ReportRow(const RowOutcome& outcome) {
  // Why it failed, or the rate it was fitted to its drive at, below its status line, indented: on
  // standard error, so that the status lines stay one a file for whoever reads standard output.
  // A line each, escaped as the status lines are: a name's own line break splits none.
  std::vector<std::string> reason = ExplainedReasonLines(outcome);
  if (const std::string fit = DriveFitText(outcome); reason.empty() && !fit.empty()) {
    reason.push_back(fit);
  }
  if (!reason.empty()) {
    ClearProgress();
    for (const std::string& words : reason) {
      const std::string line = "  " + TerminalText(words) + "\n";
      std::fwrite(line.data(), 1, line.size(), stderr);
    }
    std::fflush(stderr);
  }
  if (outcome.log.empty()) return;
  if (!keepLogs_.empty() && !outcome.destination.empty()) {
    const std::filesystem::path kept = KeptLogName(outcome.destination);
    if (const std::string failure = KeepLog(outcome.log, kept); !failure.empty()) {
      std::fprintf(stderr, "tesselbrook-cli: cannot keep the log as %s: %s\n",
                   TerminalText(PathToUtf8(kept)).c_str(), failure.c_str());
    }
  }
  // Nothing else reads it: it need not wait for the program's end.
  platform::DeleteFileForced(outcome.log);
}

void ConsoleBatch::PrintRow(const Row& row) {
  ClearProgress();
  RowOutcome notConverted;
  notConverted.kind = RowOutcomeKind::NotConverted;
  const RowOutcome& outcome = row.outcome ? *row.outcome : notConverted;
  std::string line =
      TerminalText(PathToUtf8(row.source)) + "\t" + TerminalText(RowStatusText(outcome));
  // Where it went: the output may have a name of its own ("Converted-x (2).mp4").
  if (outcome.kind == RowOutcomeKind::Converted && !outcome.destination.empty()) {
    line += '\t';
    line += TerminalText(PathToUtf8(outcome.destination));
  }
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void ConsoleBatch::PrintRowsNotReached() {
  for (const Row& row : rows_) {
    if (!row.outcome) PrintRow(row);
  }
}

void ConsoleBatch::PrintSummary(std::uint32_t milliseconds) {
  BatchCounts counts;
  for (const Row& row : rows_)
    counts.Count(row.outcome ? row.outcome->kind : RowOutcomeKind::NotConverted);
  ClearProgress();
  std::fprintf(stderr, "%s\n", BatchSummaryText(counts, milliseconds).c_str());
  std::fflush(stderr);
}

void ConsoleBatch::BatchEstimated(const BatchEstimate& estimate) {
  if (!showProgress_) return;
  const std::string text = BatchProgressText(estimate, estimate.percent);
  if (text == shownProgress_) return;
  shownProgress_ = text;
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  std::fflush(stderr);
}

void ConsoleBatch::BatchFinished() {
  ClearProgress();
}

void ConsoleBatch::ClearProgress() {
  if (!showProgress_ || shownProgress_.empty()) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  shownProgress_.clear();
}

void ConsoleBatch::TakeRequests() {
  const platform::Interrupt interrupt = platform::TakeInterrupt();
  if (interrupt != platform::Interrupt::None && interrupted_ != platform::Interrupt::Close) {
    interrupted_ = interrupt;
  }
  switch (interrupt) {
    case platform::Interrupt::Stop:
      Stop();
      break;
    case platform::Interrupt::Close:
      Close();
      break;
    case platform::Interrupt::None:
      break;
  }
}

void ConsoleBatch::Wait(System& system, const std::vector<platform::WaitHandle>& handles,
                        std::uint32_t milliseconds) {
  std::vector<platform::WaitHandle> all = handles;
  all.push_back(platform::InterruptWaitHandle());
  BatchControl::Wait(system, all, milliseconds);
}

void ConsoleBatch::BatchRefused(BatchRefusal refusal) {
  refused_ = true;
  std::fprintf(stderr, "%s\n", RefusalText(refusal).c_str());
}

void ConsoleBatch::BatchFailed(const std::string& message) {
  failed_ = true;
  ClearProgress();
  std::fprintf(stderr, "%s\n", TerminalText(ErrorBoxText(message)).c_str());
}

}  // namespace tb::cli
