#pragma once
// The command-line program's side of a batch: the files are the rows, each final status is a line
// on standard output, and the console's interrupts are Stop and the close command. Its waits
// sleep until an interrupt comes or the run's handles are signalled.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/run_window.h"
#include "platform/console.h"
#include "platform/system.h"
#include "platform/waiting.h"

namespace tb::cli {

class ConsoleWindow : public RunWindow {
 public:
  // Each row's encoder log is kept in keepLogs, when given, as "<output name>.log".
  ConsoleWindow(std::vector<std::string> files, std::string outputFolder, int presetIndex,
                bool showProgress, std::filesystem::path keepLogs = {});

  // The run whose Stop and close the console's interrupts trigger.
  void Attach(ConversionRun& run) { run_ = &run; }

  bool Refused() const { return refused_; }
  // The last interrupt the batch took: Stop (Ctrl+C) or Close (a termination request).
  platform::Interrupt Interrupted() const { return interrupted_; }
  bool Failed() const { return failed_; }
  bool AllConverted() const;
  // Prints "Not converted" for every file the batch did not reach (or, when it was refused, for
  // every file), so that each listed file has its line.
  void PrintRowsNotReached();

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string RowCaption(int row) const override { return rows_[row].caption; }
  void SetRowStatus(int row, const std::string& status) override;
  void SetRowReport(int row, const RowReport& report) override;
  // On a terminal only: a script that reads the lines has no use for it.
  bool ShowsBatchProgress() const override { return showProgress_; }
  void ShowBatchProgress(const std::optional<BatchEstimate>& estimate) override;
  std::string OutputFolderText() const override { return outputFolder_; }
  int PresetIndex() const override { return presetIndex_; }
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  void SetButtonEnabled(RunButton, bool) override {}
  bool PlaySoundWhenDone() const override { return false; }
  bool ShutdownWhenDone() const override { return false; }
  void ProcessMessages() override;
  void WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                     std::uint32_t milliseconds) override;
  bool Terminated() const override { return terminated_; }
  std::string ApplicationTitle() const override { return "Tesselbrook"; }
  void ShowRefusal(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;

 private:
  struct Row {
    std::string caption;
    std::string status;
    bool printed = false;
  };
  void PrintRow(Row& row);
  void ClearProgress();

  std::vector<Row> rows_;
  std::string outputFolder_;
  int presetIndex_;
  bool showProgress_;
  ConversionRun* run_ = nullptr;
  bool terminated_ = false;
  platform::Interrupt interrupted_ = platform::Interrupt::None;
  bool refused_ = false;
  bool failed_ = false;
  std::filesystem::path keepLogs_;
  std::string shownProgress_;
};

// Does nothing: the command-line program neither powers off nor plays a sound.
class NoEndOfBatchActions : public EndOfBatchActions {
 public:
  void ShutdownComputer() override {}
  void PlaySound(const std::filesystem::path&) override {}
};

}  // namespace tb::cli
