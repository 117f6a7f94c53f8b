#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// Each argument as it must stand on a Windows command line for the C runtime to give it back
// whole. The round trip through a real Windows program is in StartProcess's tests.
TEST(QuoteWindowsArgument, QuotesOnlyWhatTheRuntimeWouldSplitAndEscapesQuotes) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"with blank", "\"with blank\""},
      {"tab\there", "\"tab\there\""},
      {"new\nline", "\"new\nline\""},
      {"quote \" inside", "\"quote \\\" inside\""},
      {"\"", "\"\\\"\""},
      // Backslashes mean nothing unless a quote follows them.
      {"C:\\videos\\a.avi", "C:\\videos\\a.avi"},
      {"C:\\my videos\\a.avi", "\"C:\\my videos\\a.avi\""},
      // Before the closing quote they would escape it: doubled.
      {"C:\\my videos\\", "\"C:\\my videos\\\\\""},
      {"a b\\\\", "\"a b\\\\\\\\\""},
      // Before an escaped quote: doubled, plus the quote's own escape.
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
      // Only a command interpreter would read these; there is none.
      {"%PATH%^&|<>", "%PATH%^&|<>"},
      {"50% & more", "\"50% & more\""},
      {"Grüße 映画", "\"Grüße 映画\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteWindowsArgument(c.argument), c.quoted) << c.argument;
  }
}

TEST(BuildWindowsCommandLine, QuotesTheProgramAlwaysAndSeparatesByBlanks) {
  EXPECT_EQ(BuildWindowsCommandLine("C:\\Program Files\\tb\\ffmpeg\\ffmpeg.exe",
                                    {"-i", "C:\\a b.avi", "", "out.mp4"}),
            "\"C:\\Program Files\\tb\\ffmpeg\\ffmpeg.exe\" -i \"C:\\a b.avi\" \"\" out.mp4");
  EXPECT_EQ(BuildWindowsCommandLine("C:\\tb\\ffmpeg.exe", {}), "\"C:\\tb\\ffmpeg.exe\"");
}

}  // namespace
}  // namespace tb
