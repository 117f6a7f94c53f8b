#pragma once
// The system's clock as a batch reads it, for a test whose verdict depends on what the batch
// measures with it (an estimate's evidence, a row's time): it moves only while the batch waits, by
// as long as each wait that runs out asked for, and the test may hold it still or let it run for
// so long and no longer. What the batch waits for (an encoder's words, its end, Stop) still comes
// on the system's own time, so a busy machine changes how long the test takes, not what it sees.
// Waits side by side each move it; it is guarded, as rows on threads of their own read it at once.

#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/system.h"

namespace tb::test {

class WaitDrivenClock : public System {
 public:
  std::uint32_t TickCount() override;
  bool WaitForHandles(const std::vector<platform::WaitHandle>& handles,
                      std::uint32_t milliseconds) override;

  // From now on the batch's waits move the clock by that much in all, at most; then it stands
  // still, and a wait for time alone lasts until something else ends it (Stop, the encoder).
  void RunFor(std::uint32_t milliseconds);
  void Hold() { RunFor(0); }

 private:
  std::mutex lock_;
  std::uint32_t now_ = 0;
  std::uint32_t allowance_ = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace tb::test
