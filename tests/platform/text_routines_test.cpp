/*
 * Checks two text rules on literal strings: keys that are equal for names differing only in letter
 * case, and the full stop that closes an error message.
 */
#include "platform/text_routines.h"

#include <gtest/gtest.h>

#include "platform/letter_case.h"

namespace tb {
namespace {

TEST(CaseBlindKey, NamesThatADriveIgnoringLetterCaseHoldsAsOneGetOneKey) {
  // Pairs an exFAT drive holds as one name, from many scripts.
  const std::pair<const char*, const char*> one[] = {
      {"Holiday ÄÖÜ ÀÞ.MKV", "holiday äöü àþ.mkv"},
      {"Ένα", "ένα"},
      {"Ấm", "ấm"},
      {"Ǎb", "ǎb"},
      {"Աb", "աb"},
      {"Ａb", "ａb"},
      {"Ⅻ", "ⅻ"},
      {"Ɓb", "ɓb"},
      {"Ґанок", "ґанок"},
      {"ĀĹŊŹ ΑΩ ЖЁ", "āĺŋź αω жё"},
  };
  for (const auto& [upper, lower] : one) {
    EXPECT_EQ(platform::CaseBlindKey(upper), platform::CaseBlindKey(lower)) << upper;
  }
  // The key folds case and nothing else: an accent or a trailing blank still makes another name.
  const std::pair<const char*, const char*> two[] = {
      {"a.mkv", "b.mkv"}, {"映画", "映像"}, {"Ένα", "Ενα"}, {"clip", "clip "}};
  for (const auto& [first, second] : two) {
    EXPECT_NE(platform::CaseBlindKey(first), platform::CaseBlindKey(second)) << first;
  }
}

TEST(ErrorBoxText, AddsAFullStopUnlessTheMessageEndsInOne) {
  EXPECT_EQ(ErrorBoxText("Cannot open file"), "Cannot open file.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  // A question mark does not count as an end, so a stop follows it, while an exclamation mark does
  // count.
  EXPECT_EQ(ErrorBoxText("Really?"), "Really?.");
  EXPECT_EQ(ErrorBoxText("Stop!"), "Stop!");
}

}  // namespace
}  // namespace tb
