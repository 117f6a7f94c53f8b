/*
 * Feeds registry export text to RegistryText and checks what Find returns and what Format writes
 * back. The tests share one key path and one text in the style of a hand edit. Parsing is checked
 * first by itself, then together with changes through Set and AddKey, where untouched lines must
 * come back byte for byte. Values that Format wrote are parsed again to show that type and data
 * survive. The last tests cover other encodings, blank input and texts that Parse must refuse as a
 * whole.
 */
#include "settings/registry_text.h"

#include <gtest/gtest.h>

#include "settings/registry_data.h"
#include "tests/settings/registry_value_printer.h"

namespace tb::settings {
namespace {

using namespace std::string_literals;

constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook";

// Allows types and data that the helpers for text and numbers cannot produce, such as a REG_SZ
// without its terminating zero.
RegistryValue Value(std::uint32_t type, std::vector<std::uint8_t> data) {
  return {type, std::move(data)};
}

// A refused text is reported as a failure, but the test goes on with an empty store, so no caller
// touches an empty optional. An ASSERT is not possible here because the function returns a value.
RegistryText Parsed(const std::string& text) {
  std::optional<RegistryText> store = RegistryText::Parse(text);
  EXPECT_TRUE(store.has_value()) << text;
  return store ? *store : RegistryText();
}

// A store as a user might have edited it: comments, another key, values of types the program
// never writes, long hex data over several lines, CR LF line ends.
const std::string kEditedByHand =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; kept by hand\r\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Other]\r\n"
    "\"Colour\"=\"blue\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\r\n"
    "\"edOutputDir\"=\"D:\\\\Clips \\\"new\\\"\\\\\"\r\n"
    "@=\"default\"\r\n"
    "\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"
    "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
    "  17,18\r\n"
    "\"Gone\"=-\r\n"
    "# the end of the settings\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Later]\r\n";

TEST(RegistryText, ReadsEveryFormOfValue) {
  const RegistryText store = Parsed(kEditedByHand);
  EXPECT_TRUE(store.HasKey(kKey));
  EXPECT_EQ(store.Find(kKey, "edOutputDir"), RegSzValue("D:\\Clips \"new\"\\"));
  // The line that starts with @ is the key's default value, which has the empty name.
  EXPECT_EQ(store.Find(kKey, ""), RegSzValue("default"));
  // The type in the parentheses is itself hexadecimal, so b is type 11.
  EXPECT_EQ(store.Find(kKey, "Big"), Value(11, {1, 0, 0, 0, 0, 0, 0, 0}));
  std::vector<std::uint8_t> counting;
  // The data runs from 00 to 18 in hex, 25 bytes; the last two stand on the continuation line and
  // must be joined to the rest.
  for (std::uint8_t byte = 0; byte <= 0x18; ++byte) counting.push_back(byte);
  EXPECT_EQ(store.Find(kKey, "Blob"), Value(kRegBinary, counting));
  // A minus sign in place of data marks a value as deleted, so it reads like one that is not
  // there.
  EXPECT_EQ(store.Find(kKey, "Gone"), std::nullopt);
  EXPECT_EQ(store.Find(kKey, "Colour"), std::nullopt);  // another key's value
  EXPECT_EQ(store.Find("HKEY_CURRENT_USER\\Software\\Quorvane\\Other", "Colour"),
            RegSzValue("blue"));
}

TEST(RegistryText, NamesCompareWithoutRegardToCase) {
  RegistryText store = Parsed(kEditedByHand);
  EXPECT_TRUE(store.HasKey("hkey_current_user\\SOFTWARE\\quorvane\\tesselbrook"));
  EXPECT_EQ(store.Find(kKey, "EDOUTPUTDIR"), store.Find(kKey, "edOutputDir"));
  // The existing line is changed and no second one added, and it keeps the spelling "Big" that it
  // already had.
  store.Set(kKey, "BIG", RegDwordValue(1));
  EXPECT_NE(store.Format().find("\"Big\"=dword:00000001\r\n"), std::string::npos);
}

TEST(RegistryText, WritesBackWhatItDoesNotChangeAsItWasRead) {
  RegistryText store = Parsed(kEditedByHand);
  EXPECT_EQ(store.Format(), kEditedByHand);

  store.Set(kKey, "Big", RegDwordValue(10));
  store.Set(kKey, "CheckBox1", RegDwordValue(1));
  // The expected text is the original with two edits. Big changes where it stands, with decimal 10
  // written as 0000000a, and the new line ends in CR LF like the rest of the text.
  std::string expected = kEditedByHand;
  const std::string big = "\"Big\"=hex(b):01,00,00,00,00,00,00,00";
  expected.replace(expected.find(big), big.size(), "\"Big\"=dword:0000000a");
  // A new value follows the key's last one, before the lines that lead on.
  expected.insert(expected.find("\"Gone\"=-"), "\"CheckBox1\"=dword:00000001\r\n");
  EXPECT_EQ(store.Format(), expected);
}

TEST(RegistryText, AKeyAndItsFirstValueGoAtTheEnd) {
  // A store made from nothing uses plain LF line ends, unlike one read from a text with CR LF.
  RegistryText store;
  EXPECT_FALSE(store.HasKey(kKey));
  store.AddKey(kKey);
  EXPECT_EQ(store.Format(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\n");
  // Set creates the missing key itself, with a blank line before its section, so AddKey is needed
  // only for a key without values.
  store.Set("HKEY_CURRENT_USER\\Software\\New", "CheckBox2", RegDwordValue(0));
  EXPECT_TRUE(
      store.Format().ends_with("[HKEY_CURRENT_USER\\Software\\Quorvane\\Tesselbrook]\n\n"
                               "[HKEY_CURRENT_USER\\Software\\New]\n"
                               "\"CheckBox2\"=dword:00000000\n"));
}

TEST(RegistryText, WritesEachTypeAsTheRegistryEditorExportsIt) {
  struct Case {
    RegistryValue value;
    std::string line;
  };
  // Text is quoted only if the quoted form gives back exactly the same bytes, and a dword uses its
  // short form only with four bytes of data. Whatever fails this falls back to hex with the type
  // number, as the two-byte dword does with hex(4):01,00.
  const Case cases[] = {
      {RegSzValue("C:\\Videos\\"), "\"v\"=\"C:\\\\Videos\\\\\""},
      {RegSzValue("two\r\nlines \"quoted\""), "\"v\"=\"two\\r\\nlines \\\"quoted\\\"\""},
      {RegDwordValue(0xDEADBEEF), "\"v\"=dword:deadbeef"},
      {Value(kRegExpandSz, RegSzValue("%TEMP%").data),
       "\"v\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00"},
      {Value(kRegBinary, {}), "\"v\"=hex:"},
      // REG_SZ data that no quoted text gives back: no terminating zero, a zero inside, none.
      {Value(kRegSz, {'a', 0}), "\"v\"=hex(1):61,00"},
      {Value(kRegSz, {'a', 0, 0, 0, 'b', 0, 0, 0}), "\"v\"=hex(1):61,00,00,00,62,00,00,00"},
      {Value(kRegSz, {}), "\"v\"=hex(1):"},
      {Value(kRegDword, {1, 0}), "\"v\"=hex(4):01,00"},
      {Value(kRegDword + 1, {0, 0, 0, 1}), "\"v\"=hex(5):00,00,00,01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new store for each case, so that the section holds one value and the line under test is
    // the last.
    RegistryText store;
    store.Set(kKey, "v", c.value);
    const std::string text = store.Format();
    EXPECT_TRUE(text.ends_with("]\n" + c.line + "\n")) << text;
    // And reads back as the same type and data.
    EXPECT_EQ(Parsed(text).Find(kKey, "v"), c.value);
  }
}

TEST(RegistryText, LongHexDataIsWrappedAtEightyColumns) {
  RegistryText store;
  // 200 bytes take about 600 characters at three each, which cannot fit on two lines of 80.
  const RegistryValue blob = Value(kRegBinary, std::vector<std::uint8_t>(200, 0xAB));
  store.Set(kKey, "Blob", blob);
  const std::string text = store.Format();
  const std::string data = text.substr(text.find("\"Blob\"=hex:"));
  std::size_t lines = 0;
  // Walks the text line by line: the body moves start past the line and its LF, while the loop
  // header counts the lines.
  for (std::size_t start = 0; start < data.size(); ++lines) {
    const std::string line = data.substr(start, data.find('\n', start) - start);
    SCOPED_TRACE(line);
    EXPECT_LE(line.size(), 80u);
    if (lines > 0) {
      EXPECT_TRUE(line.starts_with("  ab"));
    }
    // True when the LF after this line is the text's final character. Each line before that must
    // end in a comma and a backslash, which mark that the data goes on.
    const bool last = start + line.size() + 1 == data.size();
    EXPECT_EQ(line.ends_with(",\\"), !last);
    start += line.size() + 1;
  }
  EXPECT_GT(lines, 2u);
  EXPECT_EQ(Parsed(text).Find(kKey, "Blob"), blob);
}

TEST(RegistryText, NamesAndTextsOfAnyBytesComeBack) {
  RegistryText store;
  // The s suffix makes a std::string of full length; a plain literal would end at the zero inside
  // the name.
  const std::string name = "na\"me\\ with \n\r\t and \0 inside"s;
  const std::string path = "/home/\xC3\xBC/\xE6\x98\xA0/caf\xE9/";  // the last is no UTF-8
  store.Set(kKey, name, RegSzValue(path));
  const RegistryText read = Parsed(store.Format());
  EXPECT_EQ(read.Find(kKey, name), RegSzValue(path));
  EXPECT_EQ(RegSzText(read.Find(kKey, name)->data), path);
}

TEST(RegistryText, ReadsAUtf16ExportAndTheByteOrderMarkOfUtf8) {
  const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[" + std::string(kKey) +
                           "]\r\n\"CheckBox1\"=dword:00000001\r\n";
  std::string utf16 = "\xFF\xFE";
  // Adding a zero byte makes UTF-16 only because the text is pure ASCII. The braces give a string
  // of the two characters; with parentheses the first would be taken as a count.
  for (const char c : text) utf16 += std::string{c, '\0'};
  EXPECT_EQ(Parsed(utf16).Find(kKey, "CheckBox1"), RegDwordValue(1));
  EXPECT_EQ(Parsed("\xEF\xBB\xBF" + text).Find(kKey, "CheckBox1"), RegDwordValue(1));
}

TEST(RegistryText, NothingOrBlankLinesAreANewStore) {
  // Text without content is accepted although it lacks the header, which other texts without one
  // are refused for. The blank lines themselves are not kept.
  EXPECT_EQ(Parsed("").Format(), "Windows Registry Editor Version 5.00\n");
  EXPECT_EQ(Parsed("\n  \r\n").Format(), "Windows Registry Editor Version 5.00\n");
}

TEST(RegistryText, RefusesWhatIsNoRegistryText) {
  // The header and key are good, so in the texts built on them only the added line can cause the
  // refusal.
  const std::string header = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\K]\n";
  // Among the limits checked are a dword of nine digits, where eight is the most, and a hex
  // element of 100, which exceeds a byte. The length 12 keeps the four zero bytes after the eight
  // characters of the value line. The last literal ends at its zero when it becomes a std::string,
  // which leaves a byte order mark and half a character.
  const std::string texts[] = {
      "REGEDIT4\n",
      "[HKEY_CURRENT_USER\\K]\n\"a\"=dword:00000001\n",  // no header
      "<?xml version=\"1.0\"?>\n",
      header + "a=1\n",
      header + "[HKEY_CURRENT_USER\\K\n",
      header + "\"a\"=\"unterminated\n",
      header + "\"a\"=\"text\" trailing\n",
      header + "\"a\"\n",
      header + "\"a\"=dword:\n",
      header + "\"a\"=dword:1x\n",
      header + "\"a\"=dword:123456789\n",
      header + "\"a\"=hex:1,2,zz\n",
      header + "\"a\"=hex:100\n",
      header + "\"a\"=hex(:00\n",
      header + "\"a\"=qword:00\n",
      header + std::string("\"a\"=\"b\"\n\0\0\0\0", 12),
      "\xFF\xFE"
      "W\0",  // UTF-16 cut in the middle of a character
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(RegistryText::Parse(text).has_value());
  }
}

}  // namespace
}  // namespace tb::settings
