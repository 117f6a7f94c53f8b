#pragma once
// The command-line program's side of a batch: each row's outcome is a line on standard output,
// and the console's interrupts are Stop and the close. The batch runs on the program's own
// thread; its waits sleep until an interrupt comes or what the batch waits for happens.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_control.h"
#include "engine/batch_job.h"
#include "engine/batch_observer.h"
#include "engine/listed_sources.h"
#include "platform/console.h"
#include "platform/waiting.h"

namespace tb::cli {

class ConsoleBatch : public BatchObserver, public BatchControl {
 public:
  // Each row's encoder log is kept in keepLogs, when given, as "<output name>.log" (with a number
  // where that is a listed file's name).
  ConsoleBatch(std::vector<std::filesystem::path> files, bool showProgress,
               std::filesystem::path keepLogs, System& system);

  bool Refused() const { return refused_; }
  // The last interrupt the batch took: Stop (Ctrl+C) or Close (a termination request).
  platform::Interrupt Interrupted() const { return interrupted_; }
  bool Failed() const { return failed_; }
  bool AllConverted() const;
  // Prints "Not converted" for every file the batch did not reach (or, when it was refused, for
  // every file), so that each listed file has its line.
  void PrintRowsNotReached();
  // "8 converted · 1 failed · 12 min 40 s" on standard error: what the batch's files came to and
  // how long it took.
  void PrintSummary(std::uint32_t milliseconds);

  // BatchObserver
  void BatchRefused(BatchRefusal refusal) override;
  void RowStarted(int) override {}
  void DurationKnown(int, int) override {}
  void ProgressChanged(int, int) override {}
  void RowFinished(int row, const RowOutcome& outcome) override;
  // On a terminal only: a script that reads the lines has no use for it.
  void BatchEstimated(const BatchEstimate& estimate) override;
  void BatchFailed(const std::string& message) override;
  void BatchFinished() override;

  // BatchControl
  void TakeRequests() override;
  void Wait(System& system, const std::vector<platform::WaitHandle>& handles,
            std::uint32_t milliseconds) override;

 private:
  struct Row {
    std::filesystem::path source;
    std::optional<RowOutcome> outcome;
  };
  void PrintRow(const Row& row);
  std::filesystem::path KeptLogName(const std::filesystem::path& destination) const;
  void ReportRow(const RowOutcome& outcome);
  void ClearProgress();

  std::vector<Row> rows_;
  bool showProgress_;
  platform::Interrupt interrupted_ = platform::Interrupt::None;
  bool refused_ = false;
  bool failed_ = false;
  std::filesystem::path keepLogs_;
  const ListedSources listedSources_;
  std::string shownProgress_;
};

}  // namespace tb::cli
