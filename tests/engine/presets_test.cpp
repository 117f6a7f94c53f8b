#include "engine/presets.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(Presets, EachTemplateFillsTheCommonTextWithItsOwnValues) {
  struct Case {
    int index;
    const char* level;
    const char* values;
    std::size_t length;
    const char* labelStart;
  };
  const Case cases[] = {
      {0, "40",
       "-r 30.010000 -s 1920x1080 -b:v 5000000 -maxrate 15000000 -bufsize 15000000 -vf "
       "bwdif=mode=send_frame:deint=interlaced,scale=w='2*round(min(1920,1080*dar)/"
       "2)':h='2*round(min(1080,1920/dar)/2)',"
       "pad=1920:1080:(ow-iw)/2:(oh-ih)/2,setsar=1 -acodec aac -b:a 320000 -ar 48000",
       640, "Sony PS3 HD 1080p - 1920x1080"},
      {1, "32",
       "-r 30.010000 -s 1280x720 -b:v 3500000 -maxrate 10500000 -bufsize 10500000 -vf "
       "bwdif=mode=send_frame:deint=interlaced,scale=w='2*round(min(1280,720*dar)/"
       "2)':h='2*round(min(720,1280/dar)/2)',"
       "pad=1280:720:(ow-iw)/2:(oh-ih)/2,setsar=1 -acodec aac -b:a 192000 -ar 48000",
       636, "Sony PS3 HD 720p - 1280x720"},
      {2, "30",
       "-r 25.000000 -s 720x576 -b:v 1500000 -maxrate 4500000 -bufsize 4500000 -vf "
       "bwdif=mode=send_frame:deint=interlaced,scale=w='2*round(min(720,576*dar*15/16)/"
       "2)':h='2*round(min(576,720*16/15/dar)/2)',"
       "pad=720:576:(ow-iw)/2:(oh-ih)/2,setsar=16/15 -acodec aac -b:a 128000 -ar 44100",
       646, "Sony PS3 PAL TV - 720x576"},
      {3, "30",
       "-r 29.970000 -s 720x480 -b:v 1500000 -maxrate 4500000 -bufsize 4500000 -vf "
       "bwdif=mode=send_frame:deint=interlaced,scale=w='2*round(min(720,480*dar*9/8)/"
       "2)':h='2*round(min(480,720*8/9/dar)/2)',"
       "pad=720:480:(ow-iw)/2:(oh-ih)/2,setsar=8/9 -acodec aac -b:a 128000 -ar 44100",
       640, "Sony PS3 NTSC TV - 720x480"},
      {4, "30",
       "-r 29.970000 -s 480x272 -b:v 1500000 -maxrate 4500000 -bufsize 4500000 -vf "
       "bwdif=mode=send_frame:deint=interlaced,scale=w='2*round(min(480,272*dar)/"
       "2)':h='2*round(min(272,480/dar)/2)',"
       "pad=480:272:(ow-iw)/2:(oh-ih)/2,setsar=1 -acodec aac -b:a 128000 -ar 44100",
       630, "Sony PSP - 480x272"},
      {5, "31",
       "-r 29.970000 -s 960x544 -b:v 1500000 -maxrate 4500000 -bufsize 4500000 -vf "
       "bwdif=mode=send_frame:deint=interlaced,scale=w='2*round(min(960,544*dar)/"
       "2)':h='2*round(min(544,960/dar)/2)',"
       "pad=960:544:(ow-iw)/2:(oh-ih)/2,setsar=1 -acodec aac -b:a 128000 -ar 44100",
       630, "Sony PS Vita - 960x544"},
  };
  for (const Case& c : cases) {
    const std::string text = PresetTemplate(c.index);
    EXPECT_EQ(text.size(), c.length) << c.index;
    EXPECT_TRUE(
        text.starts_with(std::string("-y -strict experimental -i \"%SOURCE%\" -map 0:v:0 -map "
                                     "0:a:0 -ss 0.00 -vcodec libx264 -preset faster -profile:v "
                                     "main -level ") +
                         c.level + " -pix_fmt yuv420p "))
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
    EXPECT_EQ(PresetBitsPerSecond(index), 0u);
  }
}

// What a drive's size limit is measured against: the label's video and sound rates together.
TEST(Presets, TellTheirVideoAndSoundRatesTogether) {
  const std::uint64_t expected[kPresetCount] = {5320000, 3692000, 1628000,
                                                1628000, 1628000, 1628000};
  for (int index = 0; index < kPresetCount; ++index) {
    EXPECT_EQ(PresetBitsPerSecond(index), expected[index]) << "preset " << index;
  }
}

TEST(BuildPresetArguments, PutsThePathsInsideTheTemplatesQuotes) {
  const std::string text =
      BuildPresetArguments(2, "/clips/my film.avi", "/out/Converted-my film.mp4");
  EXPECT_TRUE(text.starts_with("-y -strict experimental -i \"/clips/my film.avi\" ")) << text;
  EXPECT_TRUE(
      text.ends_with(",setsar=16/15 -acodec aac -b:a 128000 -ar 44100 -ac 2 -f mp4 -async 1 "
                     "-threads 0 \"/out/Converted-my film.mp4\""))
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
  EXPECT_EQ(arguments.size(), 76u);  // one per blank-separated word of the template
}

// A silent source: the same words, but the sound comes from a second input made by the encoder
// and the output ends with the picture.
TEST(BuildPresetArgumentList, GivesASilentSourceAGeneratedSilentTrack) {
  const std::string source = "/in/a \"quoted\" $HOME %DEST% -i x.avi";
  const std::string destination = "/out/Converted-a b.mp4";
  std::vector<std::string> expected = BuildPresetArgumentList(2, source, destination);
  ASSERT_EQ(std::vector<std::string>(expected.begin() + 5, expected.begin() + 9),
            (std::vector<std::string>{"-map", "0:v:0", "-map", "0:a:0"}));
  expected.erase(expected.begin() + 5, expected.begin() + 9);
  expected.insert(expected.begin() + 5,
                  {"-f", "lavfi", "-i", "anullsrc=channel_layout=stereo:sample_rate=44100", "-map",
                   "0:v:0", "-map", "1:a:0"});
  expected.insert(expected.end() - 1, "-shortest");
  EXPECT_EQ(BuildPresetArgumentList(2, source, destination, SourceSound::Absent), expected);

  const std::string text = BuildPresetArguments(0, "/in/a.avi", "/out/a.mp4", SourceSound::Absent);
  EXPECT_TRUE(
      text.starts_with("-y -strict experimental -i \"/in/a.avi\" -f lavfi -i "
                       "anullsrc=channel_layout=stereo:sample_rate=48000 -map 0:v:0 -map "
                       "1:a:0 -ss 0.00 "))
      << text;
  EXPECT_TRUE(text.ends_with(" -threads 0 -shortest \"/out/a.mp4\"")) << text;
}

}  // namespace
}  // namespace tb
