#pragma once
// Follows the encoder's log as it grows, reading only what is new, in pieces of bounded size, and
// hands each piece to the scanner, which alone reads it. Memory stays small however long the log
// grows.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/encoder_log_scanner.h"
#include "platform/system.h"

namespace tb {

class LogFollower {
 public:
  LogFollower(System& system, std::filesystem::path log, EncoderLogScanner& scanner);

  // Reads what the log has gained since the last read; true when it grew.
  bool ReadNew();
  // Reads the rest of the log, now that the encoder has ended: the last line counts even without
  // its end.
  void ReadToEnd();
  // Cheap test, without reading, whether there is something new to read.
  bool HasGrown();

 private:
  void Take(std::string text);

  System& system_;
  std::filesystem::path log_;
  EncoderLogScanner& scanner_;
  std::uint64_t bytesRead_ = 0;
  // Bytes read after the last line end: converted with the line they belong to.
  std::string unfinished_;
};

}  // namespace tb
