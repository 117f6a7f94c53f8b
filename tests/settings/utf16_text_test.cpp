/*
 * Checks the conversion between UTF-8 and UTF-16 and the byte layout of registry text and numbers
 * that builds on it. Valid text must convert exactly both ways. Bytes that are not UTF-8 are
 * carried through UTF-16 as lone surrogates and come back unchanged, while other lone surrogates
 * become U+FFFD.
 */
#include "settings/utf16_text.h"

#include <gtest/gtest.h>

#include "settings/registry_data.h"

namespace tb::settings {
namespace {

TEST(Utf16Text, ConvertsEveryPlaneBothWays) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: the "e" would
  // otherwise become part of \x9F.
  const Case cases[] = {
      {"", u""},
      {"C:\\Videos\\", u"C:\\Videos\\"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       u"Gr\u00FC\u00DFe"},                                   // two-byte sequences
      {"\xE6\x98\xA0\xE7\x94\xBB", u"\u6620\u753B"},          // three-byte sequences
      {"\xF0\x9F\x8E\xAC!", u"\U0001F3AC!"},                  // a surrogate pair
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},  // the ends of the planes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Utf16Text, BytesThatAreNoUtf8SurviveTheWayThereAndBack) {
  // The overlong slash must not be decoded as a slash, or it would come back as one byte instead
  // of two.
  const std::string names[] = {
      "/home/\xFF\xFE",        // never in UTF-8
      "caf\xE9/",              // Latin-1
      "\xC3",                  // a sequence cut short
      "\xC0\xAF",              // an overlong "/"
      "\xED\xA0\x80",          // an encoded surrogate
      "\xF4\x90\x80\x80",      // beyond U+10FFFF
      "\xE6\x98\xA0\x80\xE7",  // good, stray, cut short
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::u16string wide = Utf8ToUtf16(name);
    EXPECT_EQ(Utf16ToUtf8(wide), name);
  }
  // The stray byte is added to 0xDC00, so FF becomes DCFF.
  EXPECT_EQ(Utf8ToUtf16("a\xFF"), u"a\xDCFF");
}

TEST(Utf16Text, LoneSurrogatesBecomeTheReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"),
            "a\xEF\xBF\xBD"
            "b");
  // 0xDC10 would stand for the byte 0x10, which is valid UTF-8 by itself, so it is no carried
  // byte.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC10))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDBFF))), "\xEF\xBF\xBD");
}

TEST(RegSzData, HoldsTheCharactersAndATerminatingZeroInUtf16LittleEndian) {
  // One character and the zero take 4 bytes, the size of a dword.
  EXPECT_EQ(RegSzValue("X").data.size(), 4u);
  EXPECT_EQ(RegSzValue("ABCD").data.size(), 10u);
  EXPECT_EQ(RegSzValue("C:\\Videos\\").data.size(), 22u);
  EXPECT_EQ(RegSzValue("\xE6\x98\xA0").data, (std::vector<std::uint8_t>{0x20, 0x66, 0, 0}));
  EXPECT_EQ(RegSzValue("X").type, kRegSz);
}

TEST(RegSzData, ReadsUpToTheFirstZeroCharacter) {
  EXPECT_EQ(RegSzText({'a', 0, 'b', 0, 0, 0, 'c', 0, 0, 0}), "ab");
  EXPECT_EQ(RegSzText({'a', 0, 'b', 0}), "ab");  // no terminating zero
  EXPECT_EQ(RegSzText({'a', 0, 'b'}), "a");      // an odd last byte is no character
  EXPECT_EQ(RegSzText({}), "");
}

TEST(RegDwordData, IsFourBytesLittleEndian) {
  EXPECT_EQ(RegDwordValue(0x0A0B0C0D).data, (std::vector<std::uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
  EXPECT_EQ(RegDwordNumber({0x0D, 0x0C, 0x0B, 0x0A}), 0x0A0B0C0Du);
  // Missing high bytes count as zero.
  EXPECT_EQ(RegDwordNumber({5}), 5u);
}

}  // namespace
}  // namespace tb::settings
