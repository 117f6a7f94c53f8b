#include "engine/log_follower.h"
#include "platform/text_encoding.h"

#include <utility>

namespace tb {
namespace {

// How much of the log one read takes at most.
constexpr std::uint64_t kReadPiece = 1024 * 1024;

}  // namespace

LogFollower::LogFollower(System& system, std::filesystem::path log, EncoderLogScanner& scanner)
    : system_(system), log_(std::move(log)), scanner_(scanner) {}

bool LogFollower::HasGrown() {
  return system_.FileSizeOf(log_) > static_cast<std::int64_t>(bytesRead_);
}

bool LogFollower::ReadNew() {
  bool grew = false;
  for (;;) {
    std::string bytes = system_.ReadFileBytes(log_, bytesRead_, kReadPiece);
    if (bytes.empty()) return grew;
    grew = true;
    bytesRead_ += bytes.size();
    const bool whole = bytes.size() < kReadPiece;
    unfinished_ += bytes;
    // Whole lines only, so that a character is never cut in two before it is converted; a line
    // longer than a piece goes as it is.
    const std::size_t end = unfinished_.find_last_of("\r\n");
    if (end != std::string::npos) {
      std::string rest = unfinished_.substr(end + 1);
      unfinished_.resize(end + 1);
      Take(std::exchange(unfinished_, std::move(rest)));
    } else if (unfinished_.size() >= kReadPiece) {
      Take(std::exchange(unfinished_, {}));
    }
    if (whole) return grew;
  }
}

void LogFollower::ReadToEnd() {
  ReadNew();
  Take(std::exchange(unfinished_, {}));
  scanner_.Finish();
}

void LogFollower::Take(std::string bytes) {
  if (bytes.empty()) return;
  scanner_.Feed(platform::EncoderTextToUtf8(std::move(bytes)));
}

}  // namespace tb
