#pragma once
// The front end's hold on a running batch: Stop, the close, and the preset and output folder for
// the rows still to start. Every call but Wait and TakeRequests is safe from any thread.
// TakeRequests is called on the batch's own thread alone, whenever it looks for a request; Wait
// from the batch's thread and from its rows' threads, several at once: Stop and the close wake
// every one.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/system.h"
#include "platform/waiting.h"
#include "platform/wake_event.h"

namespace tb {

class BatchControl {
 public:
  virtual ~BatchControl() = default;

  // Every running encoder is stopped and its row reads "Stopped"; no further row starts.
  void Stop();
  // The program is ending: as Stop, and every encoder is seen gone before the batch returns.
  void Close();
  bool Stopped() const { return stopped_; }
  bool Closing() const { return closing_; }
  bool StopOrCloseCame() const { return stopped_ || closing_; }

  void SetPreset(int preset);
  void SetOutputFolder(const std::filesystem::path& folder);
  int Preset() const { return preset_; }
  std::filesystem::path OutputFolder() const;

  // Picks up what the front end asks for without a call (a console's interrupts); a test runs
  // its hook here. Nothing by default.
  virtual void TakeRequests() {}
  // Sleeps until one of the handles is signalled, Stop or the close comes, or the time has
  // passed. It may return earlier; the batch looks again.
  virtual void Wait(System& system, const std::vector<platform::WaitHandle>& handles,
                    std::uint32_t milliseconds);

  // For a new batch: no Stop, no close.
  void Reset();

 private:
  std::atomic<bool> stopped_{false};
  std::atomic<bool> closing_{false};
  std::atomic<int> preset_{0};
  mutable std::mutex folderLock_;
  std::filesystem::path folder_;
  platform::WakeEvent wake_;
};

}  // namespace tb
