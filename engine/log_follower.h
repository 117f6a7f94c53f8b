#pragma once
// Follows the encoder's log as it grows, reading only what is new. It keeps everything read while
// the encoder starts up (the header with the duration is short), and afterwards only the newest
// part, enough for the last progress lines.

#include <cstdint>
#include <filesystem>
#include <string>

#include "util/system.h"

namespace tb {

class LogFollower {
 public:
  LogFollower(System& system, std::filesystem::path log);

  // Reads what the log has gained since the last read, as UTF-8; true when it grew.
  bool ReadNew();
  // Cheap test, without reading, whether there is something new to read.
  bool HasGrown();
  // From now on only the newest part of the log is kept.
  void KeepTailOnly() { keepWhole_ = false; }
  // Everything read so far while the whole is kept; afterwards the newest part, which may begin
  // in the middle of a line.
  const std::string& Text() const { return text_; }

 private:
  System& system_;
  std::filesystem::path log_;
  std::uint64_t bytesRead_ = 0;
  bool keepWhole_ = true;
  std::string text_;
};

}  // namespace tb
