// Text encodings on Windows: the encoder writes its log in the ANSI code page.

#include "platform/text_encoding.h"
#include "platform/windows_internal.h"

namespace tb::platform {

std::string EncoderTextToUtf8(std::string bytes) {
  return win::Narrow(win::Widen(bytes, CP_ACP));
}

}  // namespace tb::platform
