// Path texts on Windows.

#include "platform/letter_case.h"
#include "platform/paths.h"

namespace tb::platform {

std::string PathTextKey(const std::string& text) {
  // The file systems here compare names without regard to letter case.
  return CaseBlindKey(text);
}

}  // namespace tb::platform
