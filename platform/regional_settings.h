#pragma once
// The user's regional settings.

#include <string>

namespace tb::platform {

// The decimal separator of the user's regional settings, as UTF-8.
std::string UserDecimalSeparator();

}  // namespace tb::platform
