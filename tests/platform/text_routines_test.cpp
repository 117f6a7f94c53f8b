#include "platform/text_routines.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(CaseFolded, MakesTheCapitalsThatDrivesIgnoreSmall) {
  EXPECT_EQ(CaseFolded("Holiday ÄÖÜ ÀÞ ĀĹŊŹ ΑΩ ЖЁ.MKV"), "holiday äöü àþ āĺŋź αω жё.mkv");
  // Other characters stay as they are.
  EXPECT_EQ(CaseFolded("ß × ÷ 映画 ı ſ"), "ß × ÷ 映画 ı ſ");
}

TEST(ErrorBoxText, AddsAFullStopUnlessTheMessageEndsInOne) {
  EXPECT_EQ(ErrorBoxText("Cannot open file"), "Cannot open file.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("Really?"), "Really?.");
  EXPECT_EQ(ErrorBoxText("Stop!"), "Stop!");
}

}  // namespace
}  // namespace tb
