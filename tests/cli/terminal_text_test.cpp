/*
 * Runs a table of byte strings through TerminalText: control bytes and malformed UTF-8 must come
 * out as visible escapes, valid multi-byte text unchanged.
 */
#include "cli/terminal_text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tb::cli {
namespace {

TEST(TerminalText, EscapesWhatCouldSplitALineOrDriveTheTerminalAndNothingElse) {
  // Where backslash separates folders it stays single; elsewhere it is doubled, so a literal \n in
  // a name differs from an escaped line feed.
  const bool backslashIsDelimiter = std::filesystem::path::preferred_separator == '\\';
  struct Case {
    std::string text;
    std::string shown;
  };
  // The C1 literal is split because \x9b would otherwise take the 2 as a further hex digit.
  const Case cases[] = {
      {"/videos/Grüße 映画.avi", "/videos/Grüße 映画.avi"},
      {"two\nlines\r\tand\x1b[31mred", "two\\nlines\\r\\tand\\x1B[31mred"},
      {"delete\x7f", "delete\\x7F"},
      // C1 controls (U+009B is a control sequence introducer), bad UTF-8, overlong forms.
      {"c1\xc2\x9b"
       "2J",
       "c1\\xC2\\x9B2J"},
      {"bad\xff\xfe", "bad\\xFF\\xFE"},
      {"overlong\xc0\xaf", "overlong\\xC0\\xAF"},
      {"cut\xe6\x98", "cut\\xE6\\x98"},
      {"back\\slash", backslashIsDelimiter ? "back\\slash" : "back\\\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace tb::cli
