#pragma once
// UTF-8 <-> UTF-16, as the registry holds texts. A POSIX path may hold bytes that are no UTF-8:
// each such byte becomes one of the lone surrogates U+DC80..U+DCFF and comes back as that byte, so
// every byte string survives the way there and back.

#include <string>
#include <string_view>

namespace tb::settings {

std::u16string Utf8ToUtf16(std::string_view text);
// A lone surrogate outside U+DC80..U+DCFF becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace tb::settings
