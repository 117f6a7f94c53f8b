// What sources hold, read from the encoder's own descriptions of them: lines as FFmpeg 4.1 (the
// Windows build's encoder, under Wine), 5.1 (Debian's) and 7.1 wrote them for the same generated
// files, and lines that a file's own text could make to pass for the encoder's.

#include <gtest/gtest.h>

#include <string>

#include "engine/output_frame_rate.h"
#include "engine/source_streams.h"

namespace tb {
namespace {

// Recorded with "ffmpeg -hide_banner -nostdin -loglevel level+info -i FILE" (4.1: one run with
// all the files, as the batch's probe asks; its lines end with CR LF).
constexpr std::string_view kFfmpeg41Group = R"log([info] Input #0, matroska,webm, from 'rich.mkv':
[info]   Metadata:
[info]     title           : My film
[info]     ENCODER         : Lavf59.27.100
[info]   Duration: 00:00:01.02, start: 0.000000, bitrate: 3665 kb/s
[info]     Stream #0:0: Video: h264 (Constrained Baseline), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 23.98 fps, 23.98 tbr, 1k tbn, 47.95 tbc
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 libx264
[info]       DURATION        : 00:00:01.024000000
[info]     Stream #0:1(eng): Audio: aac (LC), 44100 Hz, mono, fltp (default)
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 aac
[info]       DURATION        : 00:00:01.023000000
[info]     Stream #0:2(ger): Audio: aac (LC), 44100 Hz, mono, fltp
[info]     Metadata:
[info]       title           : Director's commentary
[info]       ENCODER         : Lavc59.37.100 aac
[info]       DURATION        : 00:00:01.023000000
[info]     Stream #0:3(eng): Subtitle: subrip (forced)
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 srt
[info]       DURATION        : 00:00:01.023000000
[info]     Stream #0:4: Attachment: ttf
[info]     Metadata:
[info]       filename        : LiberationSans-Regular.ttf
[info]       mimetype        : application/x-truetype-font
[info] Input #1, mov,mp4,m4a,3gp,3g2,mj2, from 'vfr.mp4':
[info]   Metadata:
[info]     major_brand     : isom
[info]     minor_version   : 512
[info]     compatible_brands: isomiso2avc1mp41
[info]     encoder         : Lavf59.27.100
[info]   Duration: 00:00:01.97, start: 0.000000, bitrate: 308 kb/s
[info]     Stream #1:0(und): Video: h264 (Constrained Baseline) (avc1 / 0x31637661), yuv420p, 160x120 [SAR 1:1 DAR 4:3], 303 kb/s, 25.93 fps, 30 tbr, 15360 tbn, 60 tbc (default)
[info]     Metadata:
[info]       handler_name    : VideoHandler
[info]       encoder         : Lavc59.37.100 libx264
[info] Input #2, matroska,webm, from 'spoof.mkv':
[info]   Metadata:
[info]     title           : Line one
                    :   Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s
                    :   Stream #0:5: Video: h264, 1x1, 99 fps, 99 tbr
[info]     ENCODER         : Lavf59.27.100
[info]   Duration: 00:00:01.00, start: 0.000000, bitrate: 303 kb/s
[info]     Stream #2:0: Video: h264 (Constrained Baseline), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 25 fps, 25 tbr, 1k tbn, 50 tbc
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 libx264
[info]       DURATION        : 00:00:01.000000000
[info] Input #3, mpegts, from 'interlaced.mts':
[info]   Duration: 00:00:01.02, start: 1.429089, bitrate: 1550 kb/s
[info]   Program 1 
[info]     Metadata:
[info]       service_name    : Service01
[info]       service_provider: FFmpeg
[info]     Stream #3:0[0x100]: Video: mpeg2video (Main) ([2][0][0][0] / 0x0002), yuv420p(tv, top first), 720x576 [SAR 1:1 DAR 5:4], 25 fps, 25 tbr, 90k tbn, 50 tbc
[info]     Stream #3:1[0x101]: Audio: mp2 ([3][0][0][0] / 0x0003), 44100 Hz, mono, fltp, 384 kb/s
[info] Input #4, mpegts, from 'interlaced264.ts':
[info]   Duration: 00:00:01.00, start: 1.400000, bitrate: 621 kb/s
[info]   Program 1 
[info]     Metadata:
[info]       service_name    : Service01
[info]       service_provider: FFmpeg
[info]     Stream #4:0[0x100]: Video: h264 (High 4:4:4 Predictive) ([27][0][0][0] / 0x001B), yuv444p(top first), 720x576 [SAR 1:1 DAR 5:4], 25 fps, 25 tbr, 90k tbn, 50 tbc
[info] Input #5, avi, from 'clip.avi':
[info]   Metadata:
[info]     title           : AVI title
[info]     encoder         : Lavf59.27.100
[info]   Duration: 00:00:01.04, start: 0.000000, bitrate: 625 kb/s
[info]     Stream #5:0: Video: mpeg4 (Simple Profile) (FMP4 / 0x34504D46), yuv420p, 160x120 [SAR 1:1 DAR 4:3], 29.97 fps, 29.97 tbr, 29.97 tbn, 30k tbc
[info]     Stream #5:1: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, mono, fltp, 64 kb/s
[mpeg4 @ 0000000000f2e0c0] [warning] Failed to parse extradata
[info] Input #6, matroska,webm, from 'slow.mkv':
[info]   Metadata:
[info]     ENCODER         : Lavf59.27.100
[info]   Duration: 00:00:01.04, start: 0.000000, bitrate: 457 kb/s
[info]     Stream #6:0: Video: mpeg4 (Simple Profile), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 12.50 fps, 12.50 tbr, 1k tbn, 25 tbc
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 mpeg4
[info]       DURATION        : 00:00:01.040000000
)log";
// Stream lines stand two spaces in here, where 4.1 puts them four in, and they carry no "tbc". The
// third stream also has the mark "(comment)", which 4.1 does not write for the same file. The
// closing "[fatal]" line comes from running the encoder without an output; the expected text stays
// trusted with it there.
constexpr std::string_view kFfmpeg51Rich = R"log([info] Input #0, matroska,webm, from 'rich.mkv':
[info]   Metadata:
[info]     title           : My film
[info]     ENCODER         : Lavf59.27.100
[info]   Duration: 00:00:01.02, start: 0.000000, bitrate: 3665 kb/s
[info]   Stream #0:0: Video: h264 (Constrained Baseline), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 23.98 fps, 23.98 tbr, 1k tbn
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 libx264
[info]       DURATION        : 00:00:01.024000000
[info]   Stream #0:1(eng): Audio: aac (LC), 44100 Hz, mono, fltp (default)
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 aac
[info]       DURATION        : 00:00:01.023000000
[info]   Stream #0:2(ger): Audio: aac (LC), 44100 Hz, mono, fltp (comment)
[info]     Metadata:
[info]       title           : Director's commentary
[info]       ENCODER         : Lavc59.37.100 aac
[info]       DURATION        : 00:00:01.023000000
[info]   Stream #0:3(eng): Subtitle: subrip (forced)
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 srt
[info]       DURATION        : 00:00:01.023000000
[info]   Stream #0:4: Attachment: ttf
[info]     Metadata:
[info]       filename        : LiberationSans-Regular.ttf
[info]       mimetype        : application/x-truetype-font
[fatal] At least one output file must be specified
)log";
// The stream's id, "[0x1]", stands between its number and its language here, so the language
// cannot be looked for straight after "#0:0". The two rates differ, 25.93 fps against 30 tbr,
// which shows a mix-up of the two that equal rates would hide.
constexpr std::string_view kFfmpeg51Vfr =
    R"log([info] Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'vfr.mp4':
[info]   Metadata:
[info]     major_brand     : isom
[info]     minor_version   : 512
[info]     compatible_brands: isomiso2avc1mp41
[info]     encoder         : Lavf59.27.100
[info]   Duration: 00:00:01.97, start: 0.000000, bitrate: 308 kb/s
[info]   Stream #0:0[0x1](und): Video: h264 (Constrained Baseline) (avc1 / 0x31637661), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 303 kb/s, 25.93 fps, 30 tbr, 15360 tbn (default)
[info]     Metadata:
[info]       handler_name    : VideoHandler
[info]       vendor_id       : [0][0][0][0]
[info]       encoder         : Lavc59.37.100 libx264
[fatal] At least one output file must be specified
)log";
// A "Program" line with its own metadata comes between the duration and the first stream, and its
// service_name must not pass for the file's title. The pixel format holds a comma inside its
// brackets, "yuv420p(tv, top first)", so a plain split at commas would cut it in two. The "Side
// data" block is neither a tag list nor a stream.
constexpr std::string_view kFfmpeg51Interlaced =
    R"log([info] Input #0, mpegts, from 'interlaced.mts':
[info]   Duration: 00:00:01.02, start: 1.429089, bitrate: 1550 kb/s
[info]   Program 1 
[info]     Metadata:
[info]       service_name    : Service01
[info]       service_provider: FFmpeg
[info]   Stream #0:0[0x100]: Video: mpeg2video (Main) ([2][0][0][0] / 0x0002), yuv420p(tv, top first), 720x576 [SAR 1:1 DAR 5:4], 25 fps, 25 tbr, 90k tbn
[info]     Side data:
[info]       cpb: bitrate max/min/avg: 0/0/0 buffer size: 49152 vbv_delay: N/A
[info]   Stream #0:1[0x101]: Audio: mp2 ([3][0][0][0] / 0x0003), 44100 Hz, mono, fltp, 384 kb/s
[fatal] At least one output file must be specified
)log";
// Several marks follow one another at the end of a stream, after other brackets that are no marks:
// "(LC)" is a profile and "(mp4a / 0x6134706D)" a codec tag. The subtitle alone carries four
// marks, one of them two words long.
constexpr std::string_view kFfmpeg51Marks =
    R"log([info] Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'marks.mp4':
[info]   Metadata:
[info]     major_brand     : isom
[info]     minor_version   : 512
[info]     compatible_brands: isomiso2mp41
[info]     title           : Holiday 2023
[info]     encoder         : Lavf59.27.100
[info]   Duration: 00:00:01.00, start: 0.000000, bitrate: 674 kb/s
[info]   Stream #0:0[0x1](und): Video: mpeg4 (Simple Profile) (mp4v / 0x7634706D), yuv420p, 160x120 [SAR 1:1 DAR 4:3], 503 kb/s, 25 fps, 25 tbr, 12800 tbn (default)
[info]     Metadata:
[info]       handler_name    : VideoHandler
[info]       vendor_id       : [0][0][0][0]
[info]       encoder         : Lavc59.37.100 mpeg4
[info]   Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 70 kb/s (default)
[info]     Metadata:
[info]       handler_name    : SoundHandler
[info]       vendor_id       : [0][0][0][0]
[info]   Stream #0:2[0x3](fra): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 67 kb/s (visual impaired) (descriptions)
[info]     Metadata:
[info]       handler_name    : SoundHandler
[info]       vendor_id       : [0][0][0][0]
[info]   Stream #0:3[0x4](eng): Subtitle: mov_text (tx3g / 0x67337874), 0 kb/s (default) (forced) (hearing impaired) (captions)
[info]     Metadata:
[info]       handler_name    : SubtitleHandler
[fatal] At least one output file must be specified
)log";
// The title's later lines have no "[info]" in front, only padding and a colon. What follows the
// colon and one space belongs to the title, so ":   Duration: 09:00:00.00" adds a line that begins
// with two spaces. Neither the nine hours nor stream 5 may appear as facts about the file.
constexpr std::string_view kFfmpeg51MultiLineTitle =
    R"log([info] Input #0, matroska,webm, from 'spoof.mkv':
[info]   Metadata:
[info]     title           : Line one
                    :   Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s
                    :   Stream #0:5: Video: h264, 1x1, 99 fps, 99 tbr
[info]     ENCODER         : Lavf59.27.100
[info]   Duration: 00:00:01.00, start: 0.000000, bitrate: 303 kb/s
[info]   Stream #0:0: Video: h264 (Constrained Baseline), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 25 fps, 25 tbr, 1k tbn
[info]     Metadata:
[info]       ENCODER         : Lavc59.37.100 libx264
[info]       DURATION        : 00:00:01.000000000
[fatal] At least one output file must be specified
)log";
// Against 5.1, a stream's "Metadata:" stands six spaces in instead of four, and its tags eight
// instead of six, while the file's own tags stay at four. The subtitle also names its decoder,
// "subrip (srt)", which must not end up in the codec or among the marks.
constexpr std::string_view kFfmpeg71Rich = R"log([info] Input #0, matroska,webm, from 'rich.mkv':
[info]   Metadata:
[info]     title           : My film
[info]     ENCODER         : Lavf59.27.100
[info]   Duration: 00:00:01.02, start: 0.000000, bitrate: 3665 kb/s
[info]   Stream #0:0: Video: h264 (Constrained Baseline), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 23.98 fps, 23.98 tbr, 1k tbn
[info]       Metadata:
[info]         ENCODER         : Lavc59.37.100 libx264
[info]         DURATION        : 00:00:01.024000000
[info]   Stream #0:1(eng): Audio: aac (LC), 44100 Hz, mono, fltp (default)
[info]       Metadata:
[info]         ENCODER         : Lavc59.37.100 aac
[info]         DURATION        : 00:00:01.023000000
[info]   Stream #0:2(ger): Audio: aac (LC), 44100 Hz, mono, fltp (comment)
[info]       Metadata:
[info]         title           : Director's commentary
[info]         ENCODER         : Lavc59.37.100 aac
[info]         DURATION        : 00:00:01.023000000
[info]   Stream #0:3(eng): Subtitle: subrip (srt) (forced)
[info]       Metadata:
[info]         ENCODER         : Lavc59.37.100 srt
[info]         DURATION        : 00:00:01.023000000
[info]   Stream #0:4: Attachment: ttf
[info]       Metadata:
[info]         filename        : LiberationSans-Regular.ttf
[info]         mimetype        : application/x-truetype-font
[fatal] At least one output file must be specified
)log";
// The stream line is the same as in 5.1 and only its tags are set deeper, so a difference in the
// result would come from how the indentation is read. The file has a handler_name but no title,
// and none is expected.
constexpr std::string_view kFfmpeg71Vfr =
    R"log([info] Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'vfr.mp4':
[info]   Metadata:
[info]     major_brand     : isom
[info]     minor_version   : 512
[info]     compatible_brands: isomiso2avc1mp41
[info]     encoder         : Lavf59.27.100
[info]   Duration: 00:00:01.97, start: 0.000000, bitrate: 308 kb/s
[info]   Stream #0:0[0x1](und): Video: h264 (Constrained Baseline) (avc1 / 0x31637661), yuv420p(progressive), 160x120 [SAR 1:1 DAR 4:3], 303 kb/s, 25.93 fps, 30 tbr, 15360 tbn (default)
[info]       Metadata:
[info]         handler_name    : VideoHandler
[info]         vendor_id       : [0][0][0][0]
[info]         encoder         : Lavc59.37.100 libx264
[fatal] At least one output file must be specified
)log";
// The audio line names a decoder before the codec tag, "mp2 (mp3float)", where 5.1 has "mp2"
// alone. Both must give the codec "mp2". The side data is set deeper as well.
constexpr std::string_view kFfmpeg71Interlaced =
    R"log([info] Input #0, mpegts, from 'interlaced.mts':
[info]   Duration: 00:00:01.02, start: 1.429089, bitrate: 1550 kb/s
[info]   Program 1 
[info]     Metadata:
[info]       service_name    : Service01
[info]       service_provider: FFmpeg
[info]   Stream #0:0[0x100]: Video: mpeg2video (Main) ([2][0][0][0] / 0x0002), yuv420p(tv, top first), 720x576 [SAR 1:1 DAR 5:4], 25 fps, 25 tbr, 90k tbn
[info]       Side data:
[info]         cpb: bitrate max/min/avg: 0/0/0 buffer size: 49152 vbv_delay: N/A
[info]   Stream #0:1[0x101]: Audio: mp2 (mp3float) ([3][0][0][0] / 0x0003), 44100 Hz, mono, fltp, 384 kb/s
[fatal] At least one output file must be specified
)log";
// The stream lines match those of 5.1 word for word, marks included; the tags under them are
// indented by two more spaces. Both logs are therefore held against the one text in kMarks.
constexpr std::string_view kFfmpeg71Marks =
    R"log([info] Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'marks.mp4':
[info]   Metadata:
[info]     major_brand     : isom
[info]     minor_version   : 512
[info]     compatible_brands: isomiso2mp41
[info]     title           : Holiday 2023
[info]     encoder         : Lavf59.27.100
[info]   Duration: 00:00:01.00, start: 0.000000, bitrate: 674 kb/s
[info]   Stream #0:0[0x1](und): Video: mpeg4 (Simple Profile) (mp4v / 0x7634706D), yuv420p, 160x120 [SAR 1:1 DAR 4:3], 503 kb/s, 25 fps, 25 tbr, 12800 tbn (default)
[info]       Metadata:
[info]         handler_name    : VideoHandler
[info]         vendor_id       : [0][0][0][0]
[info]         encoder         : Lavc59.37.100 mpeg4
[info]   Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 70 kb/s (default)
[info]       Metadata:
[info]         handler_name    : SoundHandler
[info]         vendor_id       : [0][0][0][0]
[info]   Stream #0:2[0x3](fra): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 67 kb/s (visual impaired) (descriptions)
[info]       Metadata:
[info]         handler_name    : SoundHandler
[info]         vendor_id       : [0][0][0][0]
[info]   Stream #0:3[0x4](eng): Subtitle: mov_text (tx3g / 0x67337874), 0 kb/s (default) (forced) (hearing impaired) (captions)
[info]       Metadata:
[info]         handler_name    : SubtitleHandler
[fatal] At least one output file must be specified
)log";

// A name's place in this list is the number of its bit in a stream's marks: "forced" is at place 6
// and stands for 1u << 6, or 64. The order must follow the bits of the engine's header, or the
// expected texts would name the wrong marks. A bit past the end of the list is not printed.
constexpr std::string_view kMarkNames[] = {
    "default",         "dub",           "original",     "comment",
    "lyrics",          "karaoke",       "forced",       "hearing impaired",
    "visual impaired", "clean effects", "attached pic", "timed thumbnails",
    "non-diegetic",    "captions",      "descriptions", "metadata",
    "dependent",       "still image",   "multilayer"};

// Looked up by the numeric value of the stream's kind, so the order must be that of StreamKind.
// There is no range check: a kind added there needs a name here too, or Described reads past the
// end.
constexpr std::string_view kKindNames[] = {"Video", "Audio",      "Subtitle",
                                           "Data",  "Attachment", "Unknown"};

// One line for the source ("#0 1020 ms 'title'"), then one a stream: its number, kind, codec,
// language, marks, rates and title (an attachment's file name).
std::string Described(const SourceStreams& source) {
  // The number is the one the source itself carries, not its place in the result. A missing
  // duration is spelled out, so it cannot be confused with a length of 0 ms.
  std::string text = "#" + std::to_string(source.input) + " " +
                     (source.duration ? std::to_string(*source.duration) + " ms" : "no duration");
  // An empty title adds nothing, not even quotes, so no title and an empty one look the same here.
  if (!source.Title().empty()) text += " '" + source.Title() + "'";
  // Only the lack of trust is written. An expected text without this word therefore also demands
  // that the description was trusted.
  if (!source.trusted) text += " untrusted";
  for (const SourceStream& stream : source.streams) {
    // The line break goes before each stream, so the text has no break at its end and a source
    // without streams is a single line. The index comes from the stream and not from the loop,
    // which lets a gap show: with stream 0 missing, the first line starts with "1".
    text += "\n" + std::to_string(stream.index) + " " +
            std::string(kKindNames[static_cast<int>(stream.kind)]) + " " + stream.codec;
    if (!stream.language.empty()) text += " " + stream.language;
    // Marks come out in the order of their bits, whatever order the log had. Bits 0, 6, 7 and 13
    // give "default forced hearing impaired captions".
    for (std::size_t mark = 0; mark < std::size(kMarkNames); ++mark) {
      if (stream.marks & (1u << mark)) text += " " + std::string(kMarkNames[mark]);
    }
    // The average rate, the log's "fps", comes before the base rate, its "tbr": 25.93 fps and 30
    // tbr read "2593/100 30". If only one of them is set, the text does not tell which.
    if (stream.averageRate) text += " " + stream.averageRate->Text();
    if (stream.baseRate) text += " " + stream.baseRate->Text();
    // An attachment is shown by its "filename" tag, so a title it might have does not appear;
    // other kinds show their title.
    const std::string title =
        stream.kind == StreamKind::Attachment ? TagValue(stream.tags, "filename") : stream.Title();
    if (!title.empty()) text += " '" + title + "'";
  }
  // The tests compare only this text. A property of a stream that is not added above can change
  // without any of those comparisons failing.
  return text;
}

// Puts a log through ReadSourceStreams and turns each source it returns into text with Described,
// so that a test can compare whole results as strings. The files are the names asked for, in the
// order of the log's inputs.
std::vector<std::string> DescribedLog(std::string_view log, const std::vector<std::string>& files) {
  // The reader takes a list of names for each input. These tests give one name per input, so each
  // inner list holds a single entry.
  std::vector<std::vector<std::string>> names;
  for (const std::string& file : files) names.push_back({file});
  std::vector<std::string> described;
  // There is one text for each source returned, not for each file asked for. A heading that
  // matches no name thus leaves the result short or empty, and a test can see that.
  for (const SourceStreams& source : ReadSourceStreams(log, names)) {
    described.push_back(Described(source));
  }
  return described;
}

// Puts a carriage return before each line feed: "a\nb" becomes "a\r\nb". The input must have bare
// line feeds, as the raw strings above do; text that already ends its lines with CR LF would get a
// second carriage return.
std::string WithCrLf(std::string_view text) {
  std::string crlf;
  // Both branches build a std::string because the conditional needs one common type; a lone char
  // on one side would not fit.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// Shared by 5.1 and 7.1; 4.1 needs its own text, as it writes no comment mark. The 1020 ms come
// from "Duration: 00:00:01.02" in the heading and not from a stream's finer DURATION tag, which
// says 1.024 seconds. The printed 23.98 is expected as the exact 24000/1001.
const char* const kRich =
    "#0 1020 ms 'My film'\n"
    "0 Video h264 24000/1001 24000/1001\n"
    "1 Audio aac eng default\n"
    "2 Audio aac ger comment 'Director's commentary'\n"
    "3 Subtitle subrip eng forced\n"
    "4 Attachment ttf 'LiberationSans-Regular.ttf'";
// A phone's picture: 30 frames a second but for every seventh.
const char* const kVfr = "#0 1970 ms\n0 Video h264 und default 2593/100 30";
// The service name is not taken as a title, and the streams keep the numbers 0 and 1 rather than
// their ids, 0x100 and 0x101. Neither has a language, so the codec is followed directly by the
// rates or by nothing.
const char* const kInterlaced = "#0 1020 ms\n0 Video mpeg2video 25 25\n1 Audio mp2";
// "und" is kept as a language like any other. The "(LC)" and the codec tags leave no trace, and
// the handler names do not turn up as titles.
const char* const kMarks =
    "#0 1000 ms 'Holiday 2023'\n"
    "0 Video mpeg4 und default 25 25\n"
    "1 Audio aac und default\n"
    "2 Audio aac fra visual impaired descriptions\n"
    "3 Subtitle mov_text eng default forced hearing impaired captions";

// Holds the logs of two encoder versions for the same file against the same text, so a change that
// suits one version's layout and upsets the other's fails here. The version serves only to name
// the case in a failure.
TEST(SourceStreams, ReadsEachFfmpegsDescriptionsAlike) {
  struct Case {
    const char* version;
    std::string_view log;
    const char* file;
    std::string described;
  };
  const Case cases[] = {
      {"5.1", kFfmpeg51Rich, "rich.mkv", kRich},
      {"7.1", kFfmpeg71Rich, "rich.mkv", kRich},
      {"5.1", kFfmpeg51Vfr, "vfr.mp4", kVfr},
      {"7.1", kFfmpeg71Vfr, "vfr.mp4", kVfr},
      {"5.1", kFfmpeg51Interlaced, "interlaced.mts", kInterlaced},
      {"7.1", kFfmpeg71Interlaced, "interlaced.mts", kInterlaced},
      {"5.1", kFfmpeg51Marks, "marks.mp4", kMarks},
      {"7.1", kFfmpeg71Marks, "marks.mp4", kMarks},
      // A title of several lines, whose later lines read like the encoder's own.
      {"5.1", kFfmpeg51MultiLineTitle, "spoof.mkv",
       "#0 1000 ms 'Line one\n  Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s\n  "
       "Stream #0:5: Video: h264, 1x1, 99 fps, 99 tbr'\n0 Video h264 25 25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.file);
    // Comparing with a list of one also checks the count: no source, or a second one made out of
    // the title's lines, fails just as a wrong text does.
    EXPECT_EQ(DescribedLog(c.log, {c.file}), std::vector<std::string>{c.described});
  }
}

// One log describes seven files, so each stream has to land with its own input: "#3:1" is stream 1
// of input 3. A decoder's warning stands between the streams of input 5 and the heading of input
// 6, and it must cost neither of them its trust.
TEST(SourceStreams, ReadsEveryInputOfAGroupAsFfmpeg41OnWindowsWritesThem) {
  // The order is that of the log's headings, "Input #0" to "Input #6". A file added to the log
  // needs its name at the same place here and its text at the same place in the expected list.
  const std::vector<std::string> files = {"rich.mkv",       "vfr.mp4",          "spoof.mkv",
                                          "interlaced.mts", "interlaced264.ts", "clip.avi",
                                          "slow.mkv"};
  // The recording is kept with bare line feeds in the source, so the CR LF endings are put back
  // first. A carriage return left on a line would show up in a title or at the end of a codec. The
  // converted text is a temporary that lasts until this statement ends, and the results are
  // strings of their own.
  const std::vector<std::string> described = DescribedLog(WithCrLf(kFfmpeg41Group), files);
  // 4.1 reads no commentary mark from Matroska, and writes "tbc" too.
  const std::vector<std::string> expected = {
      "#0 1020 ms 'My film'\n"
      "0 Video h264 24000/1001 24000/1001\n"
      "1 Audio aac eng default\n"
      "2 Audio aac ger 'Director's commentary'\n"
      "3 Subtitle subrip eng forced\n"
      "4 Attachment ttf 'LiberationSans-Regular.ttf'",
      "#1 1970 ms\n0 Video h264 und default 2593/100 30",
      "#2 1000 ms 'Line one\n  Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s\n  "
      "Stream #0:5: Video: h264, 1x1, 99 fps, 99 tbr'\n0 Video h264 25 25",
      "#3 1020 ms\n0 Video mpeg2video 25 25\n1 Audio mp2",
      "#4 1000 ms\n0 Video h264 25 25",
      "#5 1040 ms 'AVI title'\n0 Video mpeg4 30000/1001 30000/1001\n1 Audio mp3",
      "#6 1040 ms\n0 Video mpeg4 25/2 25/2",
  };
  // Compares the whole list, so a missing, extra or misplaced input fails, and so does an
  // "untrusted" on any of the seven.
  EXPECT_EQ(described, expected);
}

// The encoder prints rates rounded, and this checks which exact fraction is taken for each printed
// form.
TEST(SourceStreams, TakesARateAsTheEncoderPrintsIt) {
  // 24000/1001 is 23.976..., printed as 23.98, so that text must lead back to the fraction;
  // 15000/1001 is 14.985... and prints as 14.99. 25.93 is near no such rate (26000/1001 would
  // print as 25.97) and stays 2593/100. Other decimals are reduced: 12.50 is 1250/100, or 25/2,
  // and trailing zeros change nothing. A "k" multiplies by a thousand. Zero, an empty text, a sign
  // or a stray letter gives no rate.
  const std::pair<const char*, std::optional<FrameRate>> cases[] = {
      {"25", FrameRate{25, 1}},
      {"23.98", FrameRate{24000, 1001}},
      {"29.97", FrameRate{30000, 1001}},
      {"59.94", FrameRate{60000, 1001}},
      {"14.99", FrameRate{15000, 1001}},
      {"12.50", FrameRate{25, 2}},
      {"25.93", FrameRate{2593, 100}},
      {"30.010000", FrameRate{3001, 100}},
      {"0.0100", FrameRate{1, 100}},
      {"90k", FrameRate{90000, 1}},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"-25", std::nullopt},
      {"2x5", std::nullopt},
  };
  // The loop sets no trace, so the text is added to the message to tell which entry failed. The
  // remaining entries are still checked.
  for (const auto& [text, rate] : cases) EXPECT_EQ(FrameRateFromText(text), rate) << text;
}

// What a file's own text can do: a tag's name or a stream's language may hold a line break, and
// the encoder prints both as they are, so a file can write whole lines that look like its own.
// Such a description is not trusted; a language without a line break is only a language.
TEST(SourceStreams, TrustsNoDescriptionWhoseShapeAFilesTextBroke) {
  // The name in the quotes must be the one the loop below asks for, or the description would not
  // be matched to a file at all.
  const std::string heading = "[info] Input #0, matroska,webm, from 'a.mkv':\n";
  // Ten seconds, so "10000 ms" in a result shows that this line was used and not the nine hours
  // that one case writes.
  const std::string duration = "[info]   Duration: 00:00:10.00, start: 0.000000, bitrate: 1 kb/s\n";
  const std::string video =
      "[info]   Stream #0:0: Video: h264 (High), yuv420p, 640x360, 25 fps, 25 tbr, 1k tbn\n";
  // Numbered 1, so it belongs after the video line, which is number 0. Used without that line, it
  // leaves a gap in the numbering, and one case relies on this.
  const std::string audio = "[info]   Stream #0:1(eng): Audio: aac (LC), 48000 Hz, stereo\n";
  struct Case {
    const char* what;
    std::string log;
    // Null means that no source at all may come back, which differs from one that comes back
    // untrusted.
    const char* described;
  };
  // An untrusted source still comes back with what was read. Of two durations the later one is
  // kept, 10000 ms and not nine hours. Of two streams numbered 1 the first is kept, so the h264
  // line stays and the real audio is left out. Without a duration no stream is reported, even
  // though a video line follows. A language on one line reaches to the last bracket before a kind:
  // "(x): Video: h264, 99 fps): Audio: aac" is an aac stream whose language is everything up to
  // "99 fps", and trust is kept.
  const Case cases[] = {
      {"as the encoder writes it", heading + duration + video + audio,
       "#0 10000 ms\n0 Video h264 25 25\n1 Audio aac eng"},
      {"a tag's name that writes a duration before the real one",
       heading + "[info]   Metadata:\n[info]     aaaaaaaaaaaaaaaaaa: b\n" +
           "[info]   Duration: 09:00:00.00, start: 0\n[info]     yyyyyyyyyyyyyyyyy: z\n" +
           duration + video + audio,
       "#0 10000 ms untrusted\n0 Video h264 25 25\n1 Audio aac eng"},
      {"a tag's name that writes a stream over a later one",
       heading + duration + video + "[info]     Metadata:\n[info]       aaaaaaaaaaaaaaaaaa: b\n" +
           "[info]   Stream #0:1: Video: h264, 1x1, 99 fps, 99 tbr\n" + audio,
       "#0 10000 ms untrusted\n0 Video h264 25 25\n1 Video h264 99 99"},
      {"a tag's name cut short", heading + "[info]   Metadata:\n[info]     x\n" + duration + video,
       "#0 10000 ms untrusted\n0 Video h264 25 25"},
      {"a tag's name that goes on without a mark",
       heading + "[info]   Metadata:\n[info]     aaaaaaaaaaaaaaaaaa: b\ny: z\n" + duration + video,
       "#0 10000 ms untrusted\n0 Video h264 25 25"},
      {"a language that holds the line that would follow it",
       heading + duration + video +
           "[info]   Stream #0:1(x): Video: h264, 99 fps): Audio: aac (LC), 48000 Hz\n",
       "#0 10000 ms\n0 Video h264 25 25\n1 Audio aac x): Video: h264, 99 fps"},
      {"a language with a line break",
       heading + duration + video +
           "[info]   Stream #0:1(en\n[info]   Stream #0:1(x): Video: "
           "h264, 1x1, 99 fps, 99 tbr\n",
       "#0 10000 ms untrusted\n0 Video h264 25 25\n1 Video h264 x 99 99"},
      {"no duration", heading + video, "#0 no duration untrusted"},
      {"a stream of another input",
       heading + duration + video + "[info]   Stream #1:1: Audio: aac\n",
       "#0 10000 ms untrusted\n0 Video h264 25 25"},
      {"a stream missing", heading + duration + audio, "#0 10000 ms untrusted\n1 Audio aac eng"},
      {"a heading that names no file given",
       "[info] Input #0, avi, from 'b.avi':\n" + duration + video, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only this one name is ever asked for, so the case whose heading says 'b.avi' finds no match.
    const std::vector<std::string> described = DescribedLog(c.log, {"a.mkv"});
    // Must be asked before the comparison below, since a null pointer cannot be compared as a
    // string.
    if (!c.described) {
      EXPECT_TRUE(described.empty());
    } else {
      // An assertion rather than an expectation, because the next line reads the first element and
      // there may be none. It leaves the whole test, so the cases after a failing one do not run.
      ASSERT_EQ(described.size(), 1u);
      EXPECT_EQ(described[0], c.described);
    }
  }
}

}  // namespace
}  // namespace tb
