/*
 * Carries requests from the front end to the batch's threads: Stop and Close set an atomic flag
 * and ring the wake event that Wait sleeps on beside the caller's handles, while the folder, which
 * cannot be atomic, is copied under a lock.
 */
#include "engine/batch_control.h"
#include "platform/waiting.h"

namespace tb {

void BatchControl::Stop() {
  // Set before the ring, so that a thread woken by the event already sees it.
  stopped_ = true;
  wake_.Ring();
}

void BatchControl::Close() {
  closing_ = true;
  wake_.Ring();
}

void BatchControl::Reset() {
  stopped_ = false;
  closing_ = false;
  wake_.Clear();
}

void BatchControl::SetPreset(int preset) {
  preset_ = preset;
}

void BatchControl::SetOutputFolder(const std::filesystem::path& folder) {
  const std::lock_guard lock(folderLock_);
  folder_ = folder;
}

std::filesystem::path BatchControl::OutputFolder() const {
  const std::lock_guard lock(folderLock_);
  return folder_;
}

void BatchControl::Wait(System& system, const std::vector<platform::WaitHandle>& handles,
                        std::uint32_t milliseconds) {
  std::vector<platform::WaitHandle> all = handles;
  // Once Stop has come, the batch knows it: the rung event would only keep it awake.
  if (!StopOrCloseCame()) all.push_back(wake_.Handle());
  system.WaitForHandles(all, milliseconds);
}

}  // namespace tb
