#include "engine/encoder_log_scanner.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/encoder_messages.h"
#include "engine/encoder_text.h"

namespace tb {
namespace {

// A line longer than this is taken in pieces: the log's memory stays bounded even when the
// encoder writes no line ends at all.
constexpr std::size_t kLongestLine = 64 * 1024;
// Enough of the duration's text for any time, and then some.
constexpr std::size_t kLongestDuration = 1024;
constexpr std::size_t kKeptLines = 5;
// A progress report stays the position until this many other lines have followed it.
constexpr int kProgressLines = 3;
// A line whose time has no end marker counts when one of this many lines before it had one.
constexpr int kCutOffLines = 2;

constexpr std::string_view kDurationMarker = "Duration: ";
constexpr std::string_view kDurationEnd = ", ";
constexpr std::string_view kTimeMarker = "time=";
constexpr std::string_view kTimeEnd = " bitrate=";

std::size_t Indentation(std::string_view line) {
  const std::size_t text = line.find_first_not_of(' ');
  return text == std::string_view::npos ? line.size() : text;
}

// The text after "Duration: " up to its ", " end (or the line's end), and whether the end came.
struct DurationStart {
  std::string_view text;
  bool ended;
};

std::optional<DurationStart> FindDuration(std::string_view line) {
  const std::size_t at = line.find(kDurationMarker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view after = line.substr(at + kDurationMarker.size());
  const std::size_t end = after.find(kDurationEnd);
  return DurationStart{after.substr(0, end), end != std::string_view::npos};
}

// The level that a "[word] " names, as a text that outlives the line; empty for any other word.
std::string_view LevelNamed(std::string_view word) {
  static constexpr std::array<std::string_view, 9> kLevels{
      "quiet", "panic", "fatal", "error", "warning", "info", "verbose", "debug", "trace"};
  const auto level = std::find(kLevels.begin(), kLevels.end(), word);
  return level == kLevels.end() ? std::string_view() : *level;
}

// The name in a "[name @ address] " that a message may begin with: what wrote it (a muxer, an
// encoder, from FFmpeg 6.1 on most of the encoder's own messages: "[out#0/mp4 @ 0x55aa...] ").
// Empty when the text at `at` is no such prefix; `end` is then left alone.
std::string_view ContextName(std::string_view line, std::size_t at, std::size_t& end) {
  if (at >= line.size() || line[at] != '[') return {};
  const std::size_t close = line.find("] ", at);
  if (close == std::string_view::npos) return {};
  const std::string_view inside = line.substr(at + 1, close - at - 1);
  // The address as the C library prints it: "0x55aa4a19aa80", or "000001d2c0a8f6c0" on Windows.
  const std::size_t separator = inside.rfind(" @ ");
  if (separator == 0 || separator == std::string_view::npos) return {};
  std::string_view address = inside.substr(separator + 3);
  const bool prefixed = address.starts_with("0x");
  if (prefixed) address.remove_prefix(2);
  if (address.empty() || (!prefixed && address.size() < 8) ||
      address.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
    return {};
  }
  end = close + 2;
  return inside.substr(0, separator);
}

// Takes the encoder's level mark out of the line and returns its level ("info", "error", ...);
// empty for a line without one. The mark stands at the line's start, or after the one or two
// "[name @ address] " of what wrote the message.
std::string_view TakeLevelMark(std::string& line) {
  std::size_t at = 0;
  for (int context = 0; context <= 2 && at < line.size() && line[at] == '['; ++context) {
    const std::size_t close = line.find("] ", at);
    if (close == std::string::npos) break;
    const std::string_view level =
        LevelNamed(std::string_view(line).substr(at + 1, close - at - 1));
    if (!level.empty()) {
      line.erase(at, close + 2 - at);
      return level;
    }
    if (ContextName(line, at, at).empty()) break;
  }
  return {};
}

// A message without the "[name @ address] " prefixes of what wrote it, and the innermost name.
struct Message {
  std::string_view text;
  std::string_view writer;
};

Message WithoutWriter(std::string_view line) {
  Message message{line, {}};
  std::size_t at = 0;
  for (std::string_view name; !(name = ContextName(line, at, at)).empty();) {
    message.writer = name;
    message.text = line.substr(at);
  }
  return message;
}

bool IsProgressLine(std::string_view message) {
  return message.starts_with("frame=") || message.starts_with("size=");
}

constexpr std::string_view kMapMatchesNothing = "Stream map '";
constexpr std::string_view kMapLeftOut = "Stream map '' matches no streams";
constexpr std::string_view kMapNamed = "Failed to set value '";

// What FFmpeg before 4.1 answers to "-loglevel level+info", which it does not know, before
// anything else.
constexpr std::string_view kLogLevelRefused = "Invalid loglevel \"";

}  // namespace

EncoderLogScanner::EncoderLogScanner(std::vector<std::string> echoedNames)
    : echoedNames_(std::move(echoedNames)),
      errorRow_(EncoderErrorPatterns().size()),
      linesSinceProgress_(kProgressLines),
      linesSinceTimeEnd_(kCutOffLines) {}

void EncoderLogScanner::Feed(std::string_view text) {
  // Each echoed name becomes a marker, wherever it stands and whatever it holds: the lines are
  // split only after that.
  SplitLines(echoedNames_.Mark(text));
}

void EncoderLogScanner::SplitLines(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      partial_.append(text);
      if (partial_.size() >= kLongestLine) {
        TakeLine(partial_);
        partial_.clear();
      }
      return;
    }
    if (partial_.empty()) {
      TakeLine(text.substr(0, end));
    } else {
      partial_.append(text.substr(0, end));
      TakeLine(partial_);
      partial_.clear();
    }
    text.remove_prefix(end + 1);
  }
}

void EncoderLogScanner::Finish() {
  SplitLines(echoedNames_.Finish());
  if (!partial_.empty()) TakeLine(partial_);
  partial_.clear();
}

std::string EncoderLogScanner::DurationText() const {
  return durationEnded_ ? duration_ : std::string();
}

std::optional<std::int32_t> EncoderLogScanner::DurationSeconds() const {
  return EncoderTimeSeconds(DurationText());
}

std::optional<std::int32_t> EncoderLogScanner::ProgressSeconds() const {
  return linesSinceProgress_ < kProgressLines ? progress_ : std::nullopt;
}

std::vector<std::string> EncoderLogScanner::LastMessageLines() const {
  return {lastLines_.begin(), lastLines_.end()};
}

std::string EncoderLogScanner::MessageText(std::string_view line) {
  const std::size_t indent = Indentation(line);
  if (metadataIndent_ && indent > *metadataIndent_ && indent < line.size()) return {};
  metadataIndent_.reset();
  // A heading whose entries below it, indented further, are the file's own texts.
  if (line.substr(indent) == "Metadata:") metadataIndent_ = indent;
  return EchoedNameMarkers::WithoutMarkers(line);
}

std::string EncoderLogScanner::AsWritten(std::string_view line) const {
  return echoedNames_.WithNames(line);
}

void EncoderLogScanner::TakeProgress(std::string_view text) {
  const std::size_t at = text.find(kTimeMarker);
  const bool hadTimeEnd = linesSinceTimeEnd_ < kCutOffLines;
  linesSinceTimeEnd_ = text.find(kTimeEnd) != std::string_view::npos
                           ? 0
                           : std::min(linesSinceTimeEnd_ + 1, kCutOffLines);
  if (at == std::string_view::npos) {
    linesSinceProgress_ = std::min(linesSinceProgress_ + 1, kProgressLines);
    return;
  }
  linesSinceProgress_ = 0;
  const std::string_view time = text.substr(at + kTimeMarker.size());
  const std::size_t end = time.find(kTimeEnd);
  // A line cut off before its end marker (the last one, when the encoder ended) tells the time it
  // has, as long as it follows whole reports.
  progress_ = end != std::string_view::npos || hadTimeEnd ? EncoderTimeSeconds(time.substr(0, end))
                                                          : std::nullopt;
}

void EncoderLogScanner::TakeLine(std::string_view written) {
  // CR LF ends one line, not two: the empty text between them is no line of its own.
  if (written.empty()) return;
  std::string line(written);
  const std::string_view level = TakeLevelMark(line);
  const std::string text = MessageText(line);
  if (text.empty()) {
    // A file's tag or a bare level mark: a line all the same, with no time of the encoder's.
    TakeProgress({});
    return;
  }

  if (firstErrorLine_.empty() && (level == "error" || level == "fatal" || level == "panic")) {
    firstErrorLine_ = AsWritten(line);
    firstErrorMessage_ = text;
  }
  const Message withoutWriter = WithoutWriter(text);
  const std::string_view message = withoutWriter.text.substr(Indentation(withoutWriter.text));
  // "[out#0/mp4 @ 0x...] video:193kB ... muxing overhead: 1.5%" from FFmpeg 6.1 on, in KiB
  // from 7.0.
  if (message.starts_with("video:") && message.find(" muxing overhead: ") != std::string::npos) {
    sawSummary_ = true;
  }
  if (message.find("Estimating duration from bitrate") != std::string::npos) {
    durationEstimated_ = true;
  }
  if (IsOutputFileError(message)) sawOutputFileError_ = true;
  if (message.starts_with(kLogLevelRefused)) sawLogLevelRefused_ = true;

  if (sawDuration_ && !durationEnded_) {
    // The duration's end marker may stand on a later line: the text runs on across the lines.
    duration_ += '\n';
    const std::size_t end = text.find(kDurationEnd);
    duration_ += text.substr(0, end);
    durationEnded_ = end != std::string::npos;
    if (duration_.size() > kLongestDuration) duration_.resize(kLongestDuration);
  } else if (!sawDuration_) {
    if (const auto found = FindDuration(text)) {
      sawDuration_ = true;
      duration_ = std::string(found->text.substr(0, kLongestDuration));
      durationEnded_ = found->ended;
    }
  }

  // What wrote a message stands where older versions wrote the file's name and a colon: "x.avi:
  // could not find codec parameters" (5.1) became "[in#0/avi @ 0x...] could not find codec
  // parameters" (7.1). The table's patterns meet both as "...: could not find codec parameters".
  std::string subject = withoutWriter.writer.empty() ? text
                                                     : std::string(withoutWriter.writer) + ": " +
                                                           std::string(withoutWriter.text);
  // A map that matches no stream ends the encoder at once. FFmpeg 7.1 leaves the map out of that
  // message ("Stream map '' matches no streams.") and names it on the next line ("Failed to set
  // value '0:a:0' for option 'map': Invalid argument"), which the table then meets as the older
  // versions' message; the lines after it only tell how the encoder ended.
  bool known = true;
  if (mapFailed_) {
    known = false;
  } else if (message.starts_with(kMapMatchesNothing)) {
    known = !message.starts_with(kMapLeftOut);
    mapLeftOut_ = !known;
    mapFailed_ = known;
  } else if (mapLeftOut_ && message.starts_with(kMapNamed)) {
    const std::string_view map = message.substr(kMapNamed.size());
    subject = std::string(kMapMatchesNothing) + std::string(map.substr(0, map.find('\''))) +
              "' matches no streams";
    mapFailed_ = true;
  }
  // Only a row before the one found so far can change the outcome.
  const auto& patterns = EncoderErrorPatterns();
  for (std::size_t row = 0; known && row < errorRow_; ++row) {
    if (subject.find(patterns[row]) != std::string::npos) {
      errorRow_ = row;
      error_ = NormalizeErrorText(patterns[row]);
      // As the encoder wrote it, names and all: what the user is shown (7.1's map failure with
      // the map it named).
      errorLine_ = mapFailed_ && mapLeftOut_ ? subject : AsWritten(line);
      errorMessage_ = mapFailed_ && mapLeftOut_ ? subject : text;
      break;
    }
  }

  TakeProgress(text);
  if (!IsProgressLine(message)) {
    lastLines_.push_back(text);
    if (lastLines_.size() > kKeptLines) lastLines_.pop_front();
  }
}

}  // namespace tb
