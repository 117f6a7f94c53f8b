// Which names count as video files, the texts of the power-off that ends a batch, and where the
// settings dialog appears.

#include <gtest/gtest.h>

#include "window/power_off_texts.h"
#include "window/video_files.h"
#include "window/window_position.h"

namespace tb::test {
namespace {

TEST(VideoFilesTest, ANameMatchesAPatternByItsEndingInAnyLetterCase) {
  EXPECT_EQ(window::VideoFilePatterns().size(), 23u);
  for (const char* name :
       {"a.mov", "CLIP.AVI", "b.MpEg", "c.3gp2", "d.3gp", "e.rmvb", "f.rm", "g.ogv", "a.b.mkv",
        "/videos/x.txt/clip.webm", ".mp4", "h.m4v", "i.TS", "j.mts", "k.M2TS", "l.3g2"}) {
    EXPECT_TRUE(window::IsVideoFileName(name)) << name;
  }
  for (const char* name : {"notes.txt", "clip.mov.txt", "mov", "clip.mp", "clip.mp4 ", "clip_mp4",
                           "/videos/clip.mp4/notes", "", "clip.m2t", "clip.3g"}) {
    EXPECT_FALSE(window::IsVideoFileName(name)) << name;
  }
}

TEST(PowerOffTextsTest, TheCountdownSaysSecondsButOneSecond) {
  const std::string end = ".\nPrograms that are still open will be closed.";
  EXPECT_EQ(window::PowerOffCountdownText(60),
            "The conversion is over. The computer will power off in 60 seconds" + end);
  EXPECT_EQ(window::PowerOffCountdownText(2),
            "The conversion is over. The computer will power off in 2 seconds" + end);
  EXPECT_EQ(window::PowerOffCountdownText(1),
            "The conversion is over. The computer will power off in 1 second" + end);
  EXPECT_EQ(window::PowerOffFailedText("the system bus cannot be reached"),
            "The computer could not be powered off: the system bus cannot be reached.");
}

TEST(WindowPositionTest, CentredOverTheWindowButNeverOffTheDesktopsTopLeft) {
  using window::CentredOver;
  using window::ScreenPoint;
  const ScreenPoint origin{0, 0};
  // An odd difference is halved toward zero, also when the dialog is the larger one.
  EXPECT_EQ(CentredOver({200, 100, 746, 622}, 540, 279, origin), (ScreenPoint{303, 271}));
  EXPECT_EQ(CentredOver({200, 100, 100, 50}, 541, 279, origin), (ScreenPoint{0, 0}));
  EXPECT_EQ(CentredOver({300, 300, 100, 51}, 541, 280, origin), (ScreenPoint{80, 186}));
  // A desktop that starts left of the main monitor (a second monitor there) allows negatives.
  EXPECT_EQ(CentredOver({-1000, 10, 100, 50}, 541, 279, {-1920, 0}), (ScreenPoint{-1220, 0}));
}

TEST(WindowPositionTest, CentredOnTheWorkAreaWhereverItStartsEvenWhenTooSmall) {
  using window::CentredOnWorkArea;
  using window::ScreenPoint;
  // A panel on the left or top moves the area's corner; halves are truncated toward zero.
  EXPECT_EQ(CentredOnWorkArea({0, 0, 1920, 1040}, 746, 622), (ScreenPoint{587, 209}));
  EXPECT_EQ(CentredOnWorkArea({64, 27, 1856, 1053}, 747, 623), (ScreenPoint{618, 242}));
  // A work area smaller than the window: it sticks out on both sides alike, not only one.
  EXPECT_EQ(CentredOnWorkArea({0, 0, 640, 480}, 746, 622), (ScreenPoint{-53, -71}));
  EXPECT_EQ(CentredOnWorkArea({-1280, 0, 1280, 984}, 746, 623), (ScreenPoint{-1013, 180}));
}

}  // namespace
}  // namespace tb::test
