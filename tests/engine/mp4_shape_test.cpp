// The proof of a finished conversion: an MP4 whose boxes span the file, with a movie box that
// tells its duration and media data.

#include "engine/mp4_shape.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace tb {
namespace {

// Writes the highest byte first, as MP4 stores its numbers: 512 in four bytes becomes 00 00 02 00.
// Bits that do not fit in the given bytes are dropped.
std::string BigEndian(std::uint64_t value, int bytes) {
  std::string text;
  for (int at = bytes - 1; at >= 0; --at) text += static_cast<char>((value >> (8 * at)) & 0xFF);
  return text;
}

// The size counts its own four bytes and the type's four, so an empty box is 8 bytes long.
std::string Box(const std::string& type, const std::string& content) {
  return BigEndian(8 + content.size(), 4) + type + content;
}

// A box with a 64-bit size.
std::string WideBox(const std::string& type, const std::string& content) {
  // A size of 1 says that the real one follows the type in eight bytes, which makes the header 16
  // bytes long.
  return BigEndian(1, 4) + type + BigEndian(16 + content.size(), 8) + content;
}

// A movie header of version 0 (32-bit times) or 1 (64-bit times).
std::string MovieHeader(int version, std::uint64_t scale, std::uint64_t duration) {
  const int times = version == 1 ? 8 : 4;
  // Version and flags, two times that stay zero, the units in a second, the duration in those
  // units, and 80 bytes of zeros for the remaining fields. Only the times and the duration widen
  // with version 1.
  return Box("mvhd", std::string(1, static_cast<char>(version)) + std::string(3, '\0') +
                         std::string(2 * times, '\0') + BigEndian(scale, 4) +
                         BigEndian(duration, times) + std::string(80, '\0'));
}

const std::string kStart = Box("ftyp", "isom" + BigEndian(512, 4) + "isommp41");
const std::string kMedia = Box("mdat", std::string(3000, 'x'));

TEST(Mp4Shape, AWholeFileTellsItsDurationAndACutOneNothing) {
  const std::string movie = Box("moov", MovieHeader(0, 1000, 3500) + Box("trak", "..."));
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
    double seconds;
  };
  // The seconds are duration by scale, 3500 / 1000 = 3.5. A 32-bit duration of all ones stands for
  // an unknown one.
  const Case cases[] = {
      {"the movie box last, as the encoder writes it", kStart + kMedia + movie, true, 3.5},
      {"the movie box first", kStart + movie + Box("free", "") + kMedia, true, 3.5},
      {"64-bit sizes and times",
       kStart + WideBox("mdat", std::string(100, 'x')) +
           Box("moov", Box("udta", "") + MovieHeader(1, 90000, 90000ull * 7200)),
       true, 7200},
      {"cut within the media data", kStart + kMedia.substr(0, 1000), false, 0},
      {"the media data claiming more than is there, and no movie box",
       kStart + BigEndian(9000, 4) + "mdat" + std::string(3000, 'x'), false, 0},
      {"a box that runs to the end, as one never closed", kStart + BigEndian(0, 4) + "mdat" + "xx",
       false, 0},
      {"no movie box", kStart + kMedia, false, 0},
      {"no media data", kStart + movie, false, 0},
      {"a movie box without its header", kStart + kMedia + Box("moov", Box("trak", "")), false, 0},
      {"bytes after the last box", kStart + kMedia + movie + "xyz", false, 0},
      {"a movie header of unknown duration",
       kStart + kMedia + Box("moov", MovieHeader(0, 1000, 0xFFFFFFFF)), false, 0},
      {"no MP4 at all", std::string(6000, 'x'), false, 0},
      {"empty", "", false, 0},
  };
  test::TempFolder folder;
  System system;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(folder / "out.mp4", c.bytes);
    const Mp4Shape shape = ReadMp4Shape(system, folder / "out.mp4");
    EXPECT_EQ(shape.whole, c.whole);
    if (c.whole) {
      // A missing duration becomes -1, which fails the comparison instead of throwing.
      EXPECT_DOUBLE_EQ(shape.durationSeconds.value_or(-1), c.seconds);
    }
  }
  EXPECT_FALSE(ReadMp4Shape(system, folder / "missing.mp4").whole);
}

// The wider of the two limits counts. At 3 seconds that is the one second, so 2.0 just passes and
// 1.5 does not; at two hours a gap of 70 seconds passes.
TEST(Mp4Shape, AnOutputIsTheWholeSourceWithinASecondOrOnePercent) {
  EXPECT_TRUE(LastsAsLongAs(3.02, 3.0));
  EXPECT_TRUE(LastsAsLongAs(2.0, 3.0));
  EXPECT_FALSE(LastsAsLongAs(1.5, 3.0));
  EXPECT_FALSE(LastsAsLongAs(4.5, 3.0));
  // Two hours: 1 % is 72 seconds.
  EXPECT_TRUE(LastsAsLongAs(7200 - 70, 7200));
  EXPECT_FALSE(LastsAsLongAs(3600, 7200));
}

}  // namespace
}  // namespace tb
