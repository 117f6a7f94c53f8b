#include "engine/log_follower.h"

#include <utility>

namespace tb {
namespace {

// Far more than the three newest progress lines need, which are a few hundred bytes.
constexpr std::size_t kTailBytes = 64 * 1024;

}  // namespace

LogFollower::LogFollower(System& system, std::filesystem::path log)
    : system_(system), log_(std::move(log)) {}

bool LogFollower::HasGrown() {
  return system_.FileSizeOf(log_) > static_cast<std::int64_t>(bytesRead_);
}

bool LogFollower::ReadNew() {
  std::string bytes = system_.ReadFileBytes(log_, bytesRead_);
  if (bytes.empty()) return false;
  bytesRead_ += bytes.size();
  text_ += platform::EncoderTextToUtf8(std::move(bytes));
  // Trim only once the text is twice the tail, so each byte is moved once at most.
  if (!keepWhole_ && text_.size() > 2 * kTailBytes) text_.erase(0, text_.size() - kTailBytes);
  return true;
}

}  // namespace tb
