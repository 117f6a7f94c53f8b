// Letter case on POSIX systems, by ICU's Unicode tables.

#include <unicode/ucasemap.h>

#include "platform/letter_case.h"

namespace tb::platform {
namespace {

enum class Mapping { UpperCase, Folded };

// The text mapped by ICU; as it is where ICU cannot map it.
std::string Mapped(std::string_view text, Mapping mapping) {
  UErrorCode error = U_ZERO_ERROR;
  UCaseMap* map = ucasemap_open("", U_FOLD_CASE_DEFAULT, &error);
  if (U_FAILURE(error)) return std::string(text);
  std::string mapped(text.size() + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    error = U_ZERO_ERROR;
    const auto length = static_cast<int32_t>(text.size());
    const int32_t needed =
        mapping == Mapping::UpperCase
            ? ucasemap_utf8ToUpper(map, mapped.data(), static_cast<int32_t>(mapped.size()),
                                   text.data(), length, &error)
            : ucasemap_utf8FoldCase(map, mapped.data(), static_cast<int32_t>(mapped.size()),
                                    text.data(), length, &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      mapped.resize(static_cast<std::size_t>(needed));
      continue;
    }
    mapped.resize(U_SUCCESS(error) ? static_cast<std::size_t>(needed) : 0);
    break;
  }
  ucasemap_close(map);
  return U_SUCCESS(error) ? mapped : std::string(text);
}

}  // namespace

std::string CaseBlindKey(std::string_view text) {
  // The drives compare the capitals of the letters (exFAT and NTFS keep a table of them); the
  // capitals are then folded as Unicode folds them, so that every pair the drives equate stays
  // equal. ICU copies bytes that are not UTF-8 unchanged.
  return Mapped(Mapped(text, Mapping::UpperCase), Mapping::Folded);
}

}  // namespace tb::platform
