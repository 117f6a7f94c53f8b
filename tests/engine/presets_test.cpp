#include "engine/presets.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(Presets, EachTemplateFillsTheCommonTextWithItsOwnValues) {
  struct Case {
    int index;
    const char* values;
    std::size_t length;
    const char* labelStart;
  };
  const Case cases[] = {
      {0, "-r 30.010000 -s 1920x1080 -b:v 5000000 -aspect 4:3 -acodec aac -b:a 320000 -ar 48000",
       456, "Sony PS3 HD 1080p - 1920x1080"},
      {1, "-r 30.010000 -s 1280x720 -b:v 3500000 -aspect 4:3 -acodec aac -b:a 192000 -ar 48000",
       455, "Sony PS3 HD 720p - 1280x720"},
      {2, "-r 25.000000 -s 720x576 -b:v 1500000 -aspect 4:3 -acodec aac -b:a 128000 -ar 44100", 454,
       "Sony PS3 PAL TV - 720x576"},
      {3, "-r 29.970000 -s 720x480 -b:v 1500000 -aspect 4:3 -acodec aac -b:a 128000 -ar 44100", 454,
       "Sony PS3 NTSC TV - 720x480"},
      {4, "-r 29.970000 -s 480x272 -b:v 1500000 -aspect 4:3 -acodec aac -b:a 128000 -ar 44100", 454,
       "Sony PSP - 480x272"},
      {5, "-r 29.970000 -s 960x544 -b:v 1500000 -aspect 4:3 -acodec aac -b:a 128000 -ar 44100", 454,
       "Sony PS Vita - 960x544"},
  };
  for (const Case& c : cases) {
    const std::string text = PresetTemplate(c.index);
    EXPECT_EQ(text.size(), c.length) << c.index;
    EXPECT_TRUE(
        text.starts_with("-y -strict experimental -i \"%SOURCE%\" -map 0:v:0 -map 0:a:0 -ss 0.00 "
                         "-vcodec libx264 -preset faster -profile:v main -level 31 "))
        << text;
    EXPECT_NE(text.find(c.values), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(" -ac 2 -f mp4 -async 1 -threads 0 \"%DEST%\"")) << text;
    EXPECT_TRUE(PresetLabel(c.index).starts_with(c.labelStart));
    EXPECT_TRUE(PresetLabel(c.index).ends_with("48 kHz"));
  }
}

TEST(Presets, AnIndexOutsideTheListGivesNothing) {
  for (int index : {-1, 6, 1000}) {
    EXPECT_EQ(PresetLabel(index), "");
    EXPECT_EQ(BuildPresetArguments(index, "a", "b"), "");
    EXPECT_TRUE(BuildPresetArgumentList(index, "a", "b").empty());
  }
}

TEST(BuildPresetArguments, PutsThePathsInsideTheTemplatesQuotes) {
  const std::string text =
      BuildPresetArguments(2, "/clips/my film.avi", "/out/Converted-my film.mp4");
  EXPECT_TRUE(text.starts_with("-y -strict experimental -i \"/clips/my film.avi\" ")) << text;
  EXPECT_TRUE(
      text.ends_with("-r 25.000000 -s 720x576 -b:v 1500000 -aspect 4:3 -acodec aac -b:a "
                     "128000 -ar 44100 -ac 2 -f mp4 -async 1 -threads 0 "
                     "\"/out/Converted-my film.mp4\""))
      << text;
}

TEST(BuildPresetArguments, NeverFillsAPlaceholderThatCameInWithAPath) {
  const std::string text = BuildPresetArguments(4, "/a%dest%b/%SOURCE%.avi", "/out/x.mp4");
  EXPECT_NE(text.find("-i \"/a%dest%b/%SOURCE%.avi\""), std::string::npos) << text;
}

TEST(BuildPresetArgumentList, MakesEachPathOneWholeArgumentWhateverItHolds) {
  const std::string source = "/in/a \"quoted\" $HOME `x` ;&| %PATH% %DEST%.avi";
  const std::string destination = "/out/Converted-a b.mp4";
  const std::vector<std::string> arguments = BuildPresetArgumentList(0, source, destination);
  ASSERT_GE(arguments.size(), 5u);
  EXPECT_EQ(arguments[0], "-y");
  EXPECT_EQ(arguments[3], "-i");
  EXPECT_EQ(arguments[4], source);
  EXPECT_EQ(arguments.back(), destination);
  EXPECT_EQ(arguments.size(), 72u);  // one per blank-separated word of the template
}

}  // namespace
}  // namespace tb
