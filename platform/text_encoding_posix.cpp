// Text encodings on POSIX systems: the encoder writes UTF-8 here.

#include "platform/text_encoding.h"

namespace tb::platform {

std::string EncoderTextToUtf8(std::string bytes) {
  return bytes;
}

}  // namespace tb::platform
