#pragma once
// A window for driving a conversion run in tests: rows, options and buttons as plain data, and a
// hook that runs at every message dispatch (where a real window would run Stop or the close).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/end_of_batch_actions.h"
#include "engine/run_window.h"
#include "platform/system.h"
#include "platform/waiting.h"

namespace tb::test {

class FakeWindow : public RunWindow {
 public:
  struct Row {
    std::string caption;
    std::string status = "Ready...";
    std::vector<std::string> statusHistory;
    RowReport report;
  };

  std::vector<Row> rows;
  std::string outputFolder;
  int presetIndex = 4;
  bool playSound = false;
  bool shutdown = false;
  bool terminated = false;
  int progressMaximum = -1;
  int progressPosition = -1;
  std::vector<int> progressPositions;                       // every position set, in order
  std::vector<std::optional<BatchEstimate>> batchProgress;  // every estimate shown, in order
  std::map<RunButton, bool> buttons{{RunButton::AddFiles, true},
                                    {RunButton::Convert, true},
                                    {RunButton::Remove, true},
                                    {RunButton::ClearAll, true},
                                    {RunButton::Stop, false}};
  std::vector<std::string> refusals;
  std::vector<std::string> errors;
  int dispatches = 0;
  // Runs inside every dispatch.
  std::function<void()> onDispatch;
  // Every wait the run asked for, in milliseconds.
  std::vector<std::uint32_t> waits;
  // Takes the place of a real wait: for a test whose clock moves only when the run waits.
  std::function<void(std::uint32_t)> onWait;
  // A real wait lasts this long at most, so that a test's dispatch hook runs often.
  std::uint32_t longestRealWait = 10;

  void AddRow(const std::string& caption) { rows.push_back({caption, "Ready...", {}, {}}); }
  std::vector<std::string> Statuses() const;

  int RowCount() const override { return static_cast<int>(rows.size()); }
  std::string RowCaption(int row) const override { return rows.at(row).caption; }
  void SetRowStatus(int row, const std::string& status) override;
  void SetRowReport(int row, const RowReport& report) override { rows.at(row).report = report; }
  void ShowBatchProgress(const std::optional<BatchEstimate>& estimate) override {
    batchProgress.push_back(estimate);
  }
  std::string OutputFolderText() const override { return outputFolder; }
  int PresetIndex() const override { return presetIndex; }
  void SetProgressMaximum(int maximum) override { progressMaximum = maximum; }
  void SetProgressPosition(int position) override;
  void SetButtonEnabled(RunButton button, bool enabled) override { buttons[button] = enabled; }
  bool PlaySoundWhenDone() const override { return playSound; }
  bool ShutdownWhenDone() const override { return shutdown; }
  void ProcessMessages() override;
  void WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                     std::uint32_t milliseconds) override;
  bool Terminated() const override { return terminated; }
  std::string ApplicationTitle() const override { return "Tesselbrook"; }
  void ShowRefusal(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
};

// Records the end-of-batch actions instead of powering off or playing anything.
class RecordingEndOfBatch : public EndOfBatchActions {
 public:
  std::vector<std::string> actions;  // "shutdown", "sound <file>"
  void ShutdownComputer() override { actions.push_back("shutdown"); }
  void PlaySound(const std::filesystem::path& file) override {
    actions.push_back("sound " + file.filename().string());
  }
};

}  // namespace tb::test
