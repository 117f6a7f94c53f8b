/*
 * Runs one batch at a time on its own thread, steered through a control that outlives each run.
 */
#include "engine/batch_thread.h"

#include <utility>

namespace tb {

BatchThread::BatchThread(BatchObserver& observer, System& system, RunPaths paths)
    : observer_(observer), system_(system), paths_(std::move(paths)) {}

BatchThread::~BatchThread() {
  control_.Close();
  Join();
}

void BatchThread::Start(const BatchJob& job) {
  // Must come first: assigning to a thread that is still joinable would terminate the program.
  Join();
  control_.Reset();
  control_.SetPreset(job.preset);
  control_.SetOutputFolder(job.outputFolder);
  thread_ = system_.StartThread(
      [this, job] { ConversionRun(observer_, control_, system_, paths_).Run(job); });
}

void BatchThread::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tb
