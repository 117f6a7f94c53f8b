#include "window/format_file_size.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tb {
namespace {

TEST(FormatFileSize, WritesTheSizeInTheLargestUnitItStrictlyExceeds) {
  struct Case {
    std::int64_t size;
    const char* text;
  };
  const Case cases[] = {
      {0, " bytes"},
      {1, "1 bytes"},
      {1024, "1024 bytes"},
      {1025, "1 KB"},
      {1536, "1.5 KB"},
      {1048576, "1024 KB"},
      {1048577, "1 MB"},
      {1073741824, "1024 MB"},
      {1073741825, "1 GB"},
      {std::int64_t{1} << 31, "2 GB"},
      {std::int64_t{5} << 30, "5 GB"},
      {-1, "-1 bytes"},
      {1034, "1.01 KB"},
      // Halves round away from zero: 1152 / 1024 = 1.125, 1664 / 1024 = 1.625.
      {1152, "1.13 KB"},
      {1664, "1.63 KB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFileSize(c.size), c.text) << c.size;
  EXPECT_EQ(FormatFileSize(1536, ","), "1,5 KB");
  EXPECT_EQ(FormatFileSize(1152, "\u066b"), "1\u066b13 KB");  // a separator of two bytes
}

// The desktop program's start switches the C runtime to the user's number format; the digits
// must not follow it.
TEST(FormatFileSize, IgnoresTheCRuntimesNumberFormat) {
  int switched = 0;
  for (const char* locale : {"", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, locale)) continue;
    ++switched;
    EXPECT_EQ(FormatFileSize(1536, "."), "1.5 KB") << std::setlocale(LC_NUMERIC, nullptr);
    EXPECT_EQ(FormatFileSize(1152, ","), "1,13 KB") << std::setlocale(LC_NUMERIC, nullptr);
  }
  std::setlocale(LC_NUMERIC, "C");
  if (switched == 0) GTEST_SKIP() << "no locale to switch to";
}

}  // namespace
}  // namespace tb
