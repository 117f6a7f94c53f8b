#pragma once
// The encoder's argument lists: a conversion's (the log's settings, then the preset's own) and the
// duration probe's, and how many threads each of several encoders side by side may use.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/presets.h"

namespace tb {

// Given before everything else: no banner, and every message line marked with its level, so that
// errors can be told from other messages.
inline constexpr std::array<const char*, 3> kEncoderLogArguments{"-hide_banner", "-loglevel",
                                                                 "level+info"};

// The encoder's arguments for a row: the log's settings, then the preset's own with the row's
// choices; with a number of threads, the encoder uses that many instead of choosing for itself.
// The paths become the encoder's texts here, and nowhere before.
std::vector<std::string> EncoderArguments(int preset, const std::filesystem::path& source,
                                          const std::filesystem::path& destination,
                                          SourceSound sound, int threads = 0,
                                          std::string_view sourceDuration = {},
                                          const OutputChoices& choices = {});
// Threads for each of that many encoders side by side: they share the processors. One encoder
// alone chooses for itself (0).
int EncoderThreads(int encodersAtOnce, int processors);

// A probe's arguments: no output named, so that the encoder reads the sources' headers, tells
// what they hold and ends; it never waits for input.
std::vector<std::string> ProbeArguments(const std::vector<std::filesystem::path>& sources);

// The texts under which the encoder echoes the paths it was given, in its log: each as the
// argument list spells it, then as the log's text reads it back. The log scanner leaves them out
// of what it reads as messages.
std::vector<std::string> EchoedNames(const std::vector<std::filesystem::path>& paths);

}  // namespace tb
