#pragma once
// Text in the encoding other programs write.

#include <string>

namespace tb::platform {

// The encoder's log text as UTF-8 (it writes in the ANSI code page on Windows, UTF-8 elsewhere).
std::string EncoderTextToUtf8(std::string bytes);

}  // namespace tb::platform
