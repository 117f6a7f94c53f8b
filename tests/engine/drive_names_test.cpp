// Names that FAT32 and exFAT drives take, made before an encoder starts.

#include "engine/drive_names.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// UTF-16 units of a UTF-8 text: characters beyond the first plane take two.
std::size_t Utf16Units(const std::string& text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

TEST(DriveNames, CharactersTheDrivesRefuseBecomeUnderscores) {
  const std::pair<std::string, std::string> cases[] = {
      {"Episode 1: Pilot", "Episode 1_ Pilot"},
      {"What?", "What_"},
      {"a\"b*c/d<e>f\\g|h", "a_b_c_d_e_f_g_h"},
      {"line\nbreak\ttab\x7f", "line_break_tab\x7f"},
      {"Müller 映画 😀", "Müller 映画 😀"},
      {"caf\xe9 \xc3", "caf_ _"},  // bytes that are not UTF-8
      {"\xed\xa0\x80", "___"},     // a surrogate in UTF-8
      {"\xc0\xaf", "__"},          // an overlong "/"
  };
  for (const auto& [name, taken] : cases) EXPECT_EQ(WithCharactersDrivesTake(name), taken) << name;
}

TEST(DriveNames, ALongNameIsCutBetweenCharactersToFitWithItsEnding) {
  EXPECT_EQ(FittedName("Converted-a", ".mp4"), "Converted-a.mp4");
  EXPECT_EQ(FittedName("Converted-trailing. .", ".mp4"), "Converted-trailing.mp4");
  EXPECT_EQ(FittedName("Converted-" + std::string(300, 'x'), " (12).mp4"),
            "Converted-" + std::string(255 - 10 - 9, 'x') + " (12).mp4");
  // The bytes are the limit for most file systems, the UTF-16 units for FAT32 and exFAT.
  for (const std::string& character : {std::string("é"), std::string("映"), std::string("😀")}) {
    std::string stem = "Converted-";
    for (int at = 0; at < 200; ++at) stem += character;
    const std::string name = FittedName(stem, " (2).mp4");
    EXPECT_LE(name.size(), kLongestName) << character;
    EXPECT_LE(Utf16Units(name), kLongestName) << character;
    EXPECT_GT(name.size(), kLongestName - character.size() - 1) << character;
    EXPECT_TRUE(name.ends_with(character + " (2).mp4")) << character;
  }
}

}  // namespace
}  // namespace tb
