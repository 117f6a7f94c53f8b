/*
 * Pins down the argument list that each preset gives the encoder, word for word and in order,
 * along with the labels and bit rates that go with it. The expected lists are joined from a part
 * common to the presets and the values of each one, then compared for a source with sound, a
 * silent one, and a silent one of known duration. Further tests take indexes outside the list, a
 * row's own choices in place of the preset's, and paths full of characters that a shell or a
 * template would treat specially.
 */
#include "engine/presets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tb {
namespace {

using Arguments = std::vector<std::string>;

// Keeps the order of the parts and of the words in them, which matters because FFmpeg applies
// options to the input or output file that comes next.
Arguments Joined(std::initializer_list<Arguments> parts) {
  Arguments all;
  for (const Arguments& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Presets, EachArgumentListFillsTheCommonWordsWithItsOwnValues) {
  struct Case {
    int index;
    const char* level;
    const char* speed;  // x264's preset
    Arguments decoder;  // what the console's decoder needs besides the profile and the level
    Arguments values;   // from "-r" to the sample rate
    const char* labelStart;
  };
  // The scale fits the picture inside the frame at even sizes, and the pad centres it. A 4:3
  // picture at 1920x1080 becomes min(1920, 1440) = 1440 wide and 1080 high, with 240 pixels on
  // either side. The PAL and NTSC frames have pixels that are not square: 720 * 16/15 = 768 by 576
  // and 720 * 8/9 = 640 by 480 are both 4:3.
  const Case cases[] = {
      {0,
       "40",
       "faster",
       {"-b-pyramid", "strict"},
       {"-r", "30.010000", "-s", "1920x1080", "-b:v", "5000000", "-maxrate", "15000000", "-bufsize",
        "15000000", "-vf",
        "bwdif=mode=send_frame:deint=interlaced,fps=30.010000,scale=w='2*round(min(1920,1080*dar)/"
        "2)':h='2*round(min(1080,1920/dar)/2)',pad=1920:1080:(ow-iw)/2:(oh-ih)/2,setsar=1",
        "-acodec", "aac", "-b:a", "320000", "-ar", "48000"},
       "Sony PS3 HD 1080p - 1920x1080"},
      {1,
       "32",
       "faster",
       {"-b-pyramid", "strict"},
       {"-r", "30.010000", "-s", "1280x720", "-b:v", "3500000", "-maxrate", "10500000", "-bufsize",
        "10500000", "-vf",
        "bwdif=mode=send_frame:deint=interlaced,fps=30.010000,scale=w='2*round(min(1280,720*dar)/"
        "2)':h='2*round(min(720,1280/dar)/2)',pad=1280:720:(ow-iw)/2:(oh-ih)/2,setsar=1",
        "-acodec", "aac", "-b:a", "192000", "-ar", "48000"},
       "Sony PS3 HD 720p - 1280x720"},
      {2,
       "30",
       "faster",
       {"-b-pyramid", "strict"},
       {"-r", "25.000000", "-s", "720x576", "-b:v", "1500000", "-maxrate", "4500000", "-bufsize",
        "4500000", "-vf",
        "bwdif=mode=send_frame:deint=interlaced,fps=25.000000,scale=w='2*round(min(720,576*dar*15/"
        "16)/"
        "2)':h='2*round(min(576,720*16/15/dar)/2)',pad=720:576:(ow-iw)/2:(oh-ih)/2,setsar=16/15",
        "-acodec", "aac", "-b:a", "128000", "-ar", "44100"},
       "Sony PS3 PAL TV - 720x576"},
      {3,
       "30",
       "faster",
       {"-b-pyramid", "strict"},
       {"-r", "29.970000", "-s", "720x480", "-b:v", "1500000", "-maxrate", "4500000", "-bufsize",
        "4500000", "-vf",
        "bwdif=mode=send_frame:deint=interlaced,fps=29.970000,scale=w='2*round(min(720,480*dar*9/"
        "8)/"
        "2)':h='2*round(min(480,720*8/9/dar)/2)',pad=720:480:(ow-iw)/2:(oh-ih)/2,setsar=8/9",
        "-acodec", "aac", "-b:a", "128000", "-ar", "44100"},
       "Sony PS3 NTSC TV - 720x480"},
      {4,
       "30",
       "faster",
       {"-b-pyramid", "none", "-wpredp", "0"},
       {"-r", "29.970000", "-s", "480x272", "-b:v", "1500000", "-maxrate", "4500000", "-bufsize",
        "4500000", "-vf",
        "bwdif=mode=send_frame:deint=interlaced,fps=29.970000,scale=w='2*round(min(480,272*dar)/"
        "2)':h='2*round(min(272,480/dar)/2)',pad=480:272:(ow-iw)/2:(oh-ih)/2,setsar=1",
        "-acodec", "aac", "-b:a", "128000", "-ar", "44100"},
       "Sony PSP - 480x272"},
      {5,
       "31",
       "faster",
       {"-b-pyramid", "strict"},
       {"-r", "29.970000", "-s", "960x544", "-b:v", "1500000", "-maxrate", "4500000", "-bufsize",
        "4500000", "-vf",
        "bwdif=mode=send_frame:deint=interlaced,fps=29.970000,scale=w='2*round(min(960,544*dar)/"
        "2)':h='2*round(min(544,960/dar)/2)',pad=960:544:(ow-iw)/2:(oh-ih)/2,setsar=1",
        "-acodec", "aac", "-b:a", "128000", "-ar", "44100"},
       "Sony PS Vita - 960x544"},
  };
  // The spaces in both names show that a path is not split into several words.
  const std::string source = "/clips/my film.avi";
  const std::string destination = "/out/Converted-my film.mp4";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The same words serve the sources with and without sound, so the three comparisons below
    // differ only in inputs, maps and ending.
    const Arguments encoding = Joined({
        {"-ss", "0.00", "-vcodec", "libx264", "-preset", c.speed, "-profile:v", "main", "-level",
         c.level, "-pix_fmt", "yuv420p"},
        c.decoder,
        c.values,
        {"-ac", "2", "-af", "aresample=async=1:first_pts=0", "-f", "mp4", "-threads", "0"},
    });
    const Arguments input{"-y", "-strict", "experimental", "-i", source};
    EXPECT_EQ(BuildPresetArgumentList(c.index, source, destination),
              Joined({input, {"-map", "0:v:0", "-map", "0:a:0"}, encoding, {destination}}));
    // A silent source: the sound comes from a second input made by the encoder, at the preset's
    // sample rate, and the output ends with the picture.
    const std::string sampleRate = c.values.back();
    // The sound is mapped from input 1, the generated silence, and the picture still from input 0.
    // That silence has no end of its own, so -shortest closes the output with the picture.
    EXPECT_EQ(
        BuildPresetArgumentList(c.index, source, destination, SourceSound::Absent),
        Joined({input,
                {"-f", "lavfi", "-i", "anullsrc=channel_layout=stereo:sample_rate=" + sampleRate,
                 "-map", "0:v:0", "-map", "1:a:0"},
                encoding,
                {"-shortest", destination}}));
    // Bounded by the source's duration when the encoder's log told it as a time; anything else
    // given as one is left out.
    EXPECT_EQ(
        BuildPresetArgumentList(c.index, source, destination, SourceSound::Absent, "01:52:07.48"),
        Joined({input,
                {"-t", "01:52:07.48", "-f", "lavfi", "-i",
                 "anullsrc=channel_layout=stereo:sample_rate=" + sampleRate, "-map", "0:v:0",
                 "-map", "1:a:0"},
                encoding,
                {"-shortest", destination}}));
    // One of these begins with a proper time and goes on with an option, so the text has to be
    // matched as a whole and not by its start.
    for (const char* notATime : {"N/A", "-y", "00:00:01.00 -y", "1:2"}) {
      EXPECT_EQ(
          BuildPresetArgumentList(c.index, source, destination, SourceSound::Absent, notATime),
          BuildPresetArgumentList(c.index, source, destination, SourceSound::Absent))
          << notATime;
    }
    EXPECT_TRUE(PresetLabel(c.index).starts_with(c.labelStart));
    EXPECT_TRUE(PresetLabel(c.index).ends_with("48 kHz"));
  }
}

TEST(Presets, AnIndexOutsideTheListGivesNothing) {
  // One below the first index, the first one past the six presets, and one far beyond.
  for (int index : {-1, 6, 1000}) {
    EXPECT_EQ(PresetLabel(index), "");
    EXPECT_TRUE(BuildPresetArgumentList(index, "a", "b").empty());
    EXPECT_TRUE(BuildPresetArgumentList(index, "a", "b", SourceSound::Absent).empty());
    EXPECT_EQ(PresetBitsPerSecond(index), 0u);
  }
}

// What a drive's size limit is measured against: the label's video and sound rates together.
TEST(Presets, TellTheirVideoAndSoundRatesTogether) {
  // Video plus sound, for example 5000000 + 320000 for the first preset and 1500000 + 128000 for
  // the last four.
  const std::uint64_t expected[kPresetCount] = {5320000, 3692000, 1628000,
                                                1628000, 1628000, 1628000};
  for (int index = 0; index < kPresetCount; ++index) {
    EXPECT_EQ(PresetBitsPerSecond(index), expected[index]) << "preset " << index;
  }
}

// A row's own frame rate, a lower video rate with its peak and buffer lowered alike, and a title.
TEST(BuildPresetArgumentList, TakesARowsOwnChoicesInPlaceOfThePresets) {
  OutputChoices choices;
  choices.frameRate = FrameRate{24000, 1001};
  choices.videoBitRate = 4400000;
  // Holds an equals sign, spaces and something shaped like an option, all of which must stay
  // inside the one -metadata argument.
  choices.title = "My film = 2 -map 0";
  Arguments arguments =
      BuildPresetArgumentList(0, "in.mkv", "out.mp4", SourceSound::Present, {}, choices);
  // Refers to the list instead of copying it, so after the list is built again below it reads the
  // new one. An option that is absent or has no word after it gives empty text.
  const auto value = [&](const char* option) {
    const auto at = std::find(arguments.begin(), arguments.end(), option);
    return at == arguments.end() || at + 1 == arguments.end() ? std::string() : *(at + 1);
  };
  EXPECT_EQ(value("-r"), "24000/1001");
  EXPECT_EQ(value("-b:v"), "4400000");
  // Peak and buffer stay at three times the video rate, as in the preset itself: 3 * 4400000 =
  // 13200000.
  EXPECT_EQ(value("-maxrate"), "13200000");
  EXPECT_EQ(value("-bufsize"), "13200000");
  EXPECT_EQ(value("-metadata"), "title=My film = 2 -map 0");
  EXPECT_EQ(arguments.back(), "out.mp4");
  // A rate above the preset's is none of a row's choosing.
  choices.videoBitRate = 9000000;
  // The rate falls back to the preset's 5000000, and the peak follows the rate used, not the
  // 9000000 asked for.
  arguments = BuildPresetArgumentList(0, "in.mkv", "out.mp4", SourceSound::Present, {}, choices);
  EXPECT_EQ(value("-b:v"), "5000000");
  EXPECT_EQ(value("-maxrate"), "15000000");
}

TEST(BuildPresetArgumentList, MakesEachPathOneWholeArgumentWhateverItHolds) {
  // Quotes, a shell's characters and texts shaped like placeholders stay as they are.
  const std::string source = "/in/a \"quoted\" $HOME `x` ;&| %PATH% %DEST% /a%dest%b/%SOURCE%.avi";
  const std::string destination = "/out/Converted-a b %SOURCE%.mp4";
  for (SourceSound sound : {SourceSound::Present, SourceSound::Absent}) {
    const Arguments arguments = BuildPresetArgumentList(0, source, destination, sound);
    // Stops the test here on a shorter list, since the fixed positions below would reach past its
    // end.
    ASSERT_GE(arguments.size(), 5u);
    EXPECT_EQ(arguments[3], "-i");
    EXPECT_EQ(arguments[4], source);
    EXPECT_EQ(arguments.back(), destination);
    // The exact count shows that no path was split or dropped. A silent source adds five words:
    // four more for the second input, and -shortest.
    EXPECT_EQ(arguments.size(), sound == SourceSound::Present ? 50u : 55u);
  }
}

}  // namespace
}  // namespace tb
