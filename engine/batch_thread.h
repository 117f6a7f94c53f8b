#pragma once
// A batch on a thread of its own, so that the front end's thread keeps running its event loop
// while the encoder works. The observer is called on that thread: a window hands the events over
// to its own thread (window/batch_events.h).

#include <filesystem>
#include <thread>

#include "engine/batch_control.h"
#include "engine/batch_job.h"
#include "engine/batch_observer.h"
#include "engine/conversion_run.h"
#include "platform/system.h"

namespace tb {

class BatchThread {
 public:
  BatchThread(BatchObserver& observer, System& system, RunPaths paths = DefaultRunPaths());
  // Stops a running batch as the close does and waits for it.
  ~BatchThread();
  BatchThread(const BatchThread&) = delete;
  BatchThread& operator=(const BatchThread&) = delete;

  // Starts a job that RefusalFor does not refuse. A batch that still runs is waited for first:
  // start the next one once the observer has been told BatchFinished. Raises std::system_error,
  // and runs nothing, when the system starts no thread.
  void Start(const BatchJob& job);

  // Thread-safe; see BatchControl.
  void Stop() { control_.Stop(); }
  void Close() { control_.Close(); }
  void SetPreset(int preset) { control_.SetPreset(preset); }
  void SetOutputFolder(const std::filesystem::path& folder) { control_.SetOutputFolder(folder); }
  bool StopOrCloseCame() const { return control_.StopOrCloseCame(); }

  // Waits for the batch's thread to end (the encoder gone, the unfinished output deleted).
  void Join();

 private:
  BatchObserver& observer_;
  System& system_;
  RunPaths paths_;
  BatchControl control_;
  std::thread thread_;
};

}  // namespace tb
