#include "engine/encoder_log_scanner.h"

#include <algorithm>
#include <optional>

#include "engine/encoder_log.h"

namespace tb {
namespace {

// A line longer than this is taken in pieces: the log's memory stays bounded even when the
// encoder writes no line ends at all.
constexpr std::size_t kLongestLine = 64 * 1024;
// Enough of the duration's text for any time, and then some.
constexpr std::size_t kLongestDuration = 1024;
constexpr std::size_t kKeptLines = 5;

constexpr std::string_view kDurationMarker = "Duration: ";
constexpr std::string_view kDurationEnd = ", ";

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

bool IsProgressLine(std::string_view line) {
  const std::size_t text = Indentation(line);
  return line.substr(text).starts_with("frame=") || line.substr(text).starts_with("size=");
}

}  // namespace

EncoderLogScanner::EncoderLogScanner(std::vector<std::string> echoedNames)
    : echoedNames_(std::move(echoedNames)), errorRow_(EncoderErrorPatterns().size()) {
  std::erase(echoedNames_, std::string());
  // The longer name first, so that a name holding the other is taken whole.
  std::sort(echoedNames_.begin(), echoedNames_.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void EncoderLogScanner::Feed(std::string_view text) {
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
  if (!partial_.empty()) TakeLine(partial_);
  partial_.clear();
}

std::string EncoderLogScanner::DurationText() const {
  return durationEnded_ ? duration_ : std::string();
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
  std::string text(line);
  for (const std::string& name : echoedNames_) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
      text.erase(at, name.size());
    }
  }
  return text;
}

void EncoderLogScanner::TakeLine(std::string_view line) {
  // CR LF ends one line, not two: the empty text between them is no line of its own.
  if (line.empty()) return;
  const std::string text = MessageText(line);
  if (text.empty()) return;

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

  // Each opened input's block: its heading, then its duration line among its details.
  if (text.starts_with("Input #")) {
    inputDurations_.emplace_back();
    inInput_ = true;
  } else if (text.starts_with("Output #")) {
    inInput_ = false;
  } else if (inInput_ && inputDurations_.back().empty()) {
    if (const auto found = FindDuration(text); found && found->ended) {
      inputDurations_.back() = found->text;
    }
  }

  // Only a row before the one found so far can change the outcome.
  const auto& patterns = EncoderErrorPatterns();
  for (std::size_t row = 0; row < errorRow_; ++row) {
    if (text.find(patterns[row]) != std::string::npos) {
      errorRow_ = row;
      error_ = NormalizeErrorText(patterns[row]);
      // As the encoder wrote it, names and all: what the user is shown.
      errorLine_ = std::string(line);
      break;
    }
  }

  if (!IsProgressLine(text)) {
    lastLines_.push_back(text);
    if (lastLines_.size() > kKeptLines) lastLines_.pop_front();
  }
}

}  // namespace tb
