// The words a batch is told in: its running line, the time left, its summary and why a row failed.

#include <gtest/gtest.h>

#include "texts/batch_progress_text.h"
#include "texts/batch_summary_text.h"
#include "texts/reason_sentence.h"
#include "texts/time_text.h"

namespace tb {
namespace {

// The percent shown is the one passed beside the estimate, not the estimate's own: the first case
// holds 41 in the estimate, is given 72 and must say 72%.
TEST(BatchProgressTextTest, LeadsWithThePercentGivenAndNamesOnlyRunningFiles) {
  struct Case {
    BatchEstimate estimate;  // percent, first and last running row, rows, seconds left
    int leading;
    const char* text;
  };
  // Equal first and last rows give "file 3 of 9", different ones "files 3–4 of 9", and zeros leave
  // the files out altogether. Without a time left the line ends in "estimating…", whether or not a
  // row runs.
  const Case cases[] = {
      {{41, 3, 3, 9, 12 * 60}, 72, "72% \u00b7 file 3 of 9 \u00b7 about 12 min left in all"},
      {{0, 1, 1, 2, std::nullopt}, 0, "0% \u00b7 file 1 of 2 \u00b7 estimating\u2026"},
      {{41, 3, 4, 9, 12 * 60},
       41,
       "41% \u00b7 files 3\u20134 of 9 \u00b7 about 12 min left in all"},
      // Between two rows, and after a Stop: no row runs.
      {{99, 0, 0, 3, 5}, 99, "99% \u00b7 about 5 s left in all"},
      {{50, 0, 0, 3, std::nullopt}, 0, "0% \u00b7 estimating\u2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(BatchProgressText(c.estimate, c.leading), c.text);
}

TEST(TimeTextTest, TimeLeftIsRoundedAndTimeTakenIsExact) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Seconds go up to the next multiple of five, with five as the least: 41 gives 45 and 0 gives 5.
  // Minutes go to the nearest, so 89 s (1.48 min) is 1 and 90 s (1.5 min) is 2. A full hour drops
  // its zero minutes.
  for (const Case& c :
       {Case{0, "about 5 s left in all"}, Case{41, "about 45 s left in all"},
        Case{89, "about 1 min left in all"}, Case{90, "about 2 min left in all"},
        Case{3600, "about 1 h left in all"}, Case{3900, "about 1 h 5 min left in all"}}) {
    EXPECT_EQ(TimeLeftText(c.seconds), c.text) << c.seconds;
  }
  // Time taken is given in milliseconds, unlike the time left above: 760000 is 760 s, or 12 min 40
  // s. From an hour on, only hours and minutes are expected.
  EXPECT_EQ(ElapsedText(400), "0.4 s");
  EXPECT_EQ(ElapsedText(40000), "40 s");
  EXPECT_EQ(ElapsedText(760000), "12 min 40 s");
  EXPECT_EQ(ElapsedText(3900000), "1 h 5 min");
}

TEST(BatchSummaryTextTest, NamesOnlyTheKindsThatOccurredThenTheWallTime) {
  BatchCounts counts;
  // NotAVideoFile, Failed and NoEncoder are told as one kind, so these six outcomes make 2
  // converted, 3 failed and 1 stopped. The kinds are mixed on purpose: the summary keeps its own
  // order, not that of the rows.
  for (RowOutcomeKind kind :
       {RowOutcomeKind::Converted, RowOutcomeKind::NotAVideoFile, RowOutcomeKind::Converted,
        RowOutcomeKind::Failed, RowOutcomeKind::NoEncoder, RowOutcomeKind::Stopped}) {
    counts.Count(kind);
  }
  EXPECT_EQ(BatchSummaryText(counts, 760000),
            "2 converted \u00b7 3 failed \u00b7 1 stopped \u00b7 12 min 40 s");
  // Filled by position: the first number is the converted, the third the stopped and the fourth
  // the not converted. Reordering the fields of BatchCounts would change what these two checks
  // mean.
  EXPECT_EQ(BatchSummaryText({8, 0, 0, 0}, 40000), "8 converted \u00b7 40 s");
  EXPECT_EQ(BatchSummaryText({0, 0, 1, 4}, 3900000),
            "1 stopped \u00b7 4 not converted \u00b7 1 h 5 min");
}

// A failure with the encoder's or the system's words, and the cause the engine read in them.
RowOutcome FailedWith(FailureReason reason, std::string words,
                      FailureCause cause = FailureCause::Unknown, int exitCode = 0) {
  RowOutcome outcome;
  outcome.kind = RowOutcomeKind::Failed;
  // The message stays empty here, and the exit code shows up in the text only where the code
  // itself is the explanation, as in "(exit code 3)".
  outcome.failure = {reason, {}, exitCode};
  // Only this reason carries the words in the failure as well; for the others they are found in
  // the reason lines alone.
  if (reason == FailureReason::EncoderMessage) outcome.failure.message = words;
  // A line each, as the engine keeps them.
  for (std::size_t start = 0; !words.empty() && start <= words.size();) {
    // The last line has no line end, so a search that finds none is cut to the text's size. For
    // "a\nb" the ends are 1 and 3, giving "a" and "b".
    const std::size_t end = std::min(words.find('\n', start), words.size());
    outcome.reasonLines.push_back(words.substr(start, end - start));
    // Steps over the line end. After the last line this is one past the size, which ends the loop;
    // empty words never enter it and leave no lines.
    start = end + 1;
  }
  outcome.cause = cause;
  return outcome;
}

// Takes the outcome by value and hands it back marked, so it can wrap FailedWith inside the table
// of cases.
RowOutcome SourceGone(RowOutcome outcome) {
  outcome.sourceGone = true;
  return outcome;
}

// Leaves the failure and the reason lines at their defaults, so the kind and the finding alone
// must supply the whole text.
RowOutcome Found(RowOutcomeKind kind, RowFinding finding) {
  RowOutcome outcome;
  outcome.kind = kind;
  outcome.finding = finding;
  return outcome;
}

// The expected text is a plain sentence, then, after a line end, the detail if there is one. The
// cases also fix which fact wins when an outcome holds several.
TEST(ReasonSentenceTest, SaysWhyInWordsThenGivesTheEncodersOwnLine) {
  struct Case {
    RowOutcome outcome;
    std::string text;
  };
  RowOutcome converted;
  converted.kind = RowOutcomeKind::Converted;
  RowOutcome noThread = FailedWith(FailureReason::NoThread, "");
  // Set by hand, since FailedWith copies words into the message only for EncoderMessage. The text
  // must take the system's words from here, as there are no reason lines.
  noThread.failure.message = "Resource temporarily unavailable";
  // A known cause outranks the failure's reason: CannotConvertFile reads as "sound only" with
  // NoPicture and as "damaged" with DamagedSource, and two different reasons with DriveFull share
  // one sentence. A source that is gone outranks the cause and also replaces the encoder's lines,
  // so "Invalid data found" must not appear.
  const Case cases[] = {
      {FailedWith(FailureReason::CannotConvertFile, "Stream map '0:v:0' matches no streams",
                  FailureCause::NoPicture),
       "The file holds sound only: there is no picture to convert\n"
       "Stream map '0:v:0' matches no streams"},
      {FailedWith(FailureReason::CannotConvertFile,
                  "/v/x.avi: Invalid data found when processing input",
                  FailureCause::DamagedSource),
       "The file is damaged or is not a video\n/v/x.avi: Invalid data found when processing input"},
      {SourceGone(FailedWith(FailureReason::CannotConvertFile, "")),
       "The file is no longer there\nthe source does not exist"},
      // Gone, whatever the encoder said about it.
      {SourceGone(FailedWith(FailureReason::CannotConvertFile, "Invalid data found",
                             FailureCause::DamagedSource)),
       "The file is no longer there\nthe source does not exist"},
      {FailedWith(FailureReason::CannotFindFile, ""), "The file is no longer there"},
      {FailedWith(FailureReason::EncoderDidNotFinish,
                  "av_interleaved_write_frame(): No space left on device", FailureCause::DriveFull),
       "The drive is full\nav_interleaved_write_frame(): No space left on device"},
      {FailedWith(FailureReason::RunError, "There is not enough space on the disk.",
                  FailureCause::DriveFull),
       "The drive is full\nThere is not enough space on the disk."},
      {FailedWith(FailureReason::TooLargeForDrive, ""),
       "The file is too large for this drive: its drive holds at most 4 GB a file"},
      {FailedWith(FailureReason::IncompleteOutput, ""),
       "The file FFmpeg wrote is not a whole video of the source's length: it was cut short, or "
       "the drive lost part of it"},
      {FailedWith(FailureReason::EncoderStalled, ""),
       "FFmpeg made no progress for 5 minutes and was stopped: the file may be damaged, or the "
       "encoder hung"},
      {[] {
         // Built in a lambda called on the spot, because FailedWith takes no finding. The
         // encoder's line is an ordinary one that explains nothing, and the expected text leaves
         // it out in favour of the finding's words.
         RowOutcome gone = FailedWith(FailureReason::CannotConvertFile, "x264 [info] kb/s:512.00");
         gone.finding = RowFinding::OutputGone;
         return gone;
       }(),
       "The output folder, or the file being written in it, was deleted\n"
       "the file being written was deleted before it was finished, or its folder was"},
      {FailedWith(FailureReason::EncoderMessage, "Unknown encoder 'libx264'",
                  FailureCause::EncoderLacksCodec),
       "This FFmpeg lacks an encoder that the preset needs (H.264 or AAC)\n"
       "Unknown encoder 'libx264'"},
      // The encoder is there, but its settings were refused: x264's own line says why.
      {FailedWith(FailureReason::EncoderMessage,
                  "[libx264 @ 0x5] Error setting profile main.\n[vost#0:0/libx264 @ 0x6] Error "
                  "while opening encoder - maybe incorrect parameters such as bit_rate, rate, "
                  "width or height.",
                  FailureCause::EncoderRefusedSettings),
       "This FFmpeg's encoder refused the preset's settings (H.264 or AAC)\n[libx264 @ 0x5] Error "
       "setting profile main.\n[vost#0:0/libx264 @ 0x6] Error while opening encoder - maybe "
       "incorrect parameters such as bit_rate, rate, width or height."},
      // No cause known: the failure's code says what it can.
      {FailedWith(FailureReason::EncoderFailed, "", FailureCause::Unknown, 3),
       "FFmpeg ended with an error (exit code 3)"},
      // Its version line says more than any error it gave.
      {FailedWith(FailureReason::EncoderTooOld, "ffmpeg version 4.0.2 Copyright (c) 2000-2018"),
       "This FFmpeg is too old: 4.1 or later is needed\n"
       "ffmpeg version 4.0.2 Copyright (c) 2000-2018"},
      {FailedWith(FailureReason::EncoderEndedUnexpectedly, "Segmentation fault"),
       "FFmpeg ended unexpectedly: it crashed, or another program ended it\nSegmentation fault"},
      // What the engine found says why, in the words made for it.
      {Found(RowOutcomeKind::NotAVideoFile, RowFinding::ListOfOtherFiles),
       "The file is not a video\nthe source is a list of other files (a playlist), not a video"},
      {Found(RowOutcomeKind::NotAVideoFile, RowFinding::NotAFile),
       "The file is not a video\nthe source is a folder, a device or a pipe, not a file"},
      {Found(RowOutcomeKind::NoEncoder, RowFinding::EncoderNotFound),
       "FFmpeg, which does the converting, is not installed\n"
       "FFmpeg was found neither in the folder \"ffmpeg\" beside the program nor on the search "
       "path (PATH): install FFmpeg, or put it into that folder"},
      {[] {
         RowOutcome notStarted = FailedWith(FailureReason::CannotConvertFile, "");
         // Unlike OutputGone above, this finding changes only the second line; the first still
         // comes from the reason, CannotConvertFile.
         notStarted.finding = RowFinding::EncoderNotStarted;
         return notStarted;
       }(),
       "FFmpeg could not convert the file\nthe encoder could not be started"},
      {noThread,
       "The system refused a step of the conversion\n"
       "no thread could be started for the file: Resource temporarily unavailable"},
      {FailedWith(FailureReason::NoLogFolder, ""),
       "The system refused a step of the conversion\n"
       "Cannot make a folder for the encoder's log in the temporary folder"},
      {converted, ""},
  };
  // Whole texts are compared, so a missing detail, an extra line end or a changed order fails the
  // case. A converted row must give an empty text.
  for (const Case& c : cases) EXPECT_EQ(ExplainedReasonText(c.outcome), c.text);
}

}  // namespace
}  // namespace tb
