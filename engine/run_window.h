#pragma once
// All that a conversion run sees of the window that started it. The desktop window, the
// command-line program and the tests each implement it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_progress.h"
#include "platform/waiting.h"

namespace tb {

enum class RunButton { AddFiles, Convert, Remove, ClearAll, Stop };

// What the run tells of a row once it has ended, beside its status.
struct RowReport {
  // Why the row failed, in the encoder's own words where it gave any; empty when it did not fail.
  std::string reason;
  // The row's whole encoder log, kept in the program's own temporary folder for whoever wants to
  // read it (and to delete it when the row goes); empty when no encoder ran for the row.
  std::filesystem::path log;
  // Where the row's output was written (or would have been); empty when it never got so far.
  std::filesystem::path destination;
  std::uint32_t elapsedMilliseconds = 0;
};

class RunWindow {
 public:
  virtual ~RunWindow() = default;

  // The rows of the file list; they stay in place while a batch runs.
  virtual int RowCount() const = 0;
  virtual std::string RowCaption(int row) const = 0;  // the source's full path
  virtual void SetRowStatus(int row, const std::string& status) = 0;
  // Follows the row's final status.
  virtual void SetRowReport(int /*row*/, const RowReport& /*report*/) {}

  // Read afresh for every row.
  virtual std::string OutputFolderText() const = 0;
  virtual int PresetIndex() const = 0;

  // Whole seconds of the current file; a maximum of 0 is allowed.
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // How far the whole batch is, after every change; nothing once the batch is over. Where nobody
  // sees it, the run spares the work of estimating it (reading every source's duration).
  virtual bool ShowsBatchProgress() const { return true; }
  virtual void ShowBatchProgress(const std::optional<BatchEstimate>& /*estimate*/) {}

  virtual void SetButtonEnabled(RunButton button, bool enabled) = 0;

  // The two end-of-batch options, read once after the last row.
  virtual bool PlaySoundWhenDone() const = 0;
  virtual bool ShutdownWhenDone() const = 0;

  // Runs every pending window message; any handler of the window may run inside.
  virtual void ProcessMessages() = 0;
  // Runs every pending window message, then sleeps until a new message arrives, one of the
  // handles is signalled, or the time has passed, whichever comes first. It may return earlier;
  // the run looks at what it waits for and asks again.
  virtual void WaitForEvents(const std::vector<platform::WaitHandle>& handles,
                             std::uint32_t milliseconds) = 0;
  // True once the application is ending (its main window has been closed).
  virtual bool Terminated() const = 0;

  virtual std::string ApplicationTitle() const = 0;
  // A warning that a command cannot run, captioned with the title and kept on top.
  virtual void ShowRefusal(const std::string& caption, const std::string& text) = 0;
  // An error that ended a batch early, captioned with the title.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};

}  // namespace tb
