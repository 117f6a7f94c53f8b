#include "engine/source_streams.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "engine/echoed_names.h"
#include "engine/encoder_text.h"

namespace tb {
namespace {

// Every line of the encoder's description of an input is a message of its own at this level.
constexpr std::string_view kInfoMark = "[info] ";
constexpr std::string_view kInputHeading = "Input #";
constexpr std::string_view kStreamHeading = "Stream #";
constexpr std::string_view kDurationHeading = "Duration: ";
// A tag's name is padded to this width, then ": " and its value follow ("title           : x").
constexpr std::size_t kTagNameWidth = 16;
constexpr std::string_view kTagSeparator = ": ";

struct KindName {
  std::string_view name;
  StreamKind kind;
};
// As the encoder names the kinds in a stream's line ("Stream #0:1: Audio: aac ...").
constexpr std::array<KindName, 6> kKinds{{{"Video", StreamKind::Video},
                                          {"Audio", StreamKind::Audio},
                                          {"Subtitle", StreamKind::Subtitle},
                                          {"Data", StreamKind::Data},
                                          {"Attachment", StreamKind::Attachment},
                                          {"Unknown", StreamKind::Unknown}}};

struct MarkName {
  std::string_view name;
  StreamMark mark;
};
// As FFmpeg 4.1 to 7.1 print them after a stream's line, each in brackets.
constexpr std::array<MarkName, 19> kMarks{{{"default", StreamMark::Default},
                                           {"dub", StreamMark::Dub},
                                           {"original", StreamMark::Original},
                                           {"comment", StreamMark::Comment},
                                           {"lyrics", StreamMark::Lyrics},
                                           {"karaoke", StreamMark::Karaoke},
                                           {"forced", StreamMark::Forced},
                                           {"hearing impaired", StreamMark::HearingImpaired},
                                           {"visual impaired", StreamMark::VisualImpaired},
                                           {"clean effects", StreamMark::CleanEffects},
                                           {"attached pic", StreamMark::AttachedPicture},
                                           {"timed thumbnails", StreamMark::TimedThumbnails},
                                           {"non-diegetic", StreamMark::NonDiegetic},
                                           {"captions", StreamMark::Captions},
                                           {"descriptions", StreamMark::Descriptions},
                                           {"metadata", StreamMark::Metadata},
                                           {"dependent", StreamMark::Dependent},
                                           {"still image", StreamMark::StillImage},
                                           {"multilayer", StreamMark::Multilayer}}};

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t Indentation(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text.size() : first;
}

// Reads a whole number at the start of the text and moves past it.
std::optional<int> TakeNumber(std::string_view& text) {
  int value = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failed != std::errc() || text.starts_with('-') || text.starts_with('+')) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// "00:01:23.45" in milliseconds; none for "N/A" or anything else that is no time.
std::optional<std::int64_t> DurationMilliseconds(std::string_view text) {
  const std::optional<std::int32_t> seconds = EncoderTimeSeconds(text);
  if (!seconds || *seconds < 0) return std::nullopt;
  std::int64_t milliseconds = std::int64_t(*seconds) * 1000;
  // The fraction's first three digits.
  const std::size_t dot = text.find('.');
  std::int64_t scale = 100;
  for (std::size_t at = dot + 1; dot != text.npos && at < text.size() && scale > 0; ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    milliseconds += (text[at] - '0') * scale;
    scale /= 10;
  }
  return milliseconds;
}

// The kind that "Kind: " at the text's start names, and its length with the ": ".
std::optional<std::pair<StreamKind, std::size_t>> KindAt(std::string_view text) {
  for (const KindName& kind : kKinds) {
    if (text.starts_with(kind.name) && text.substr(kind.name.size()).starts_with(": ")) {
      return std::pair(kind.kind, kind.name.size() + 2);
    }
  }
  return std::nullopt;
}

// The stream's line after "Stream #": "0:1[0x2](eng): Audio: aac (LC), 48000 Hz, ... (default)".
// Only the language is the file's own text there, and it may hold anything: the kind that ends it
// is the last "): Kind: " of the line, for what follows it is the encoder's alone.
std::optional<SourceStream> ParseStream(std::string_view text, int& input) {
  const auto inputNumber = TakeNumber(text);
  if (!inputNumber || !text.starts_with(':')) return std::nullopt;
  text.remove_prefix(1);
  const auto index = TakeNumber(text);
  if (!index) return std::nullopt;
  input = *inputNumber;
  SourceStream stream;
  stream.index = *index;
  // The stream's own number in its container: "[0x1]".
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    text.remove_prefix(close + 1);
  }
  std::optional<std::pair<StreamKind, std::size_t>> kind;
  if (text.starts_with('(')) {
    for (std::size_t end = text.rfind("): "); end != std::string_view::npos && end > 0;
         end = text.rfind("): ", end - 1)) {
      if ((kind = KindAt(text.substr(end + 3)))) {
        stream.language = std::string(text.substr(1, end - 1));
        text.remove_prefix(end + 3);
        break;
      }
    }
  } else if (text.starts_with(": ")) {
    text.remove_prefix(2);
    kind = KindAt(text);
  }
  if (!kind) return std::nullopt;
  stream.kind = kind->first;
  text.remove_prefix(kind->second);
  stream.codec = std::string(text.substr(0, text.find_first_of(" ,")));

  // The marks stand last, each in brackets: " (default) (forced)".
  for (bool found = true; found && text.ends_with(')');) {
    found = false;
    const std::size_t open = text.rfind(" (");
    if (open == std::string_view::npos) break;
    const std::string_view word = text.substr(open + 2, text.size() - open - 3);
    for (const MarkName& mark : kMarks) {
      if (word == mark.name) {
        stream.marks |= static_cast<std::uint32_t>(mark.mark);
        text.remove_suffix(text.size() - open);
        found = true;
        break;
      }
    }
  }
  // The picture's rates among its details: ", 23.98 fps, 23.98 tbr, 24k tbn".
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(", ", at), text.size());
    const std::string_view detail = text.substr(at, end - at);
    if (detail.ends_with(" fps"))
      stream.averageRate = FrameRateFromText(detail.substr(0, detail.size() - 4));
    if (detail.ends_with(" tbr"))
      stream.baseRate = FrameRateFromText(detail.substr(0, detail.size() - 4));
    at = end + 2;
  }
  return stream;
}

// Reads the encoder's text a line at a time into the inputs' blocks.
class BlockReader {
 public:
  BlockReader(const EchoedNameMarkers& names,
              const std::vector<std::vector<std::string>>& inputNames)
      : names_(names) {
    for (std::size_t input = 0; input < inputNames.size(); ++input) {
      for (std::size_t name = 0; name < inputNames[input].size(); ++name) {
        inputOfName_.push_back(static_cast<int>(input));
      }
    }
  }

  void TakeLine(std::string_view line) {
    if (!line.starts_with(kInfoMark)) {
      if (line.starts_with('[')) return CloseBlock();
      return TakeUnmarked(line);
    }
    line.remove_prefix(kInfoMark.size());
    const std::size_t indent = Indentation(line);
    const std::string_view text = line.substr(indent);
    lastTag_ = nullptr;
    if (indent == 0) {
      CloseBlock();
      if (text.starts_with(kInputHeading)) OpenBlock(text);
      return;
    }
    if (!open_) return;
    if (section_ && indent > section_->indent) return TakeSectionLine(indent, text);
    section_.reset();
    TakeDetail(indent, text);
  }

  std::vector<SourceStreams> Finish() {
    CloseBlock();
    return std::move(inputs_);
  }

 private:
  // A heading's lines below it, indented further: a tag list, or details the system does not use
  // (side data, chapters).
  struct Section {
    std::size_t indent;
    SourceTags* tags;
  };

  SourceStreams& Current() { return inputs_.back(); }

  void Distrust() {
    if (open_) broken_ = true;
  }

  // "Input #1, matroska,webm, from '<name>':", naming the file given as that input.
  void OpenBlock(std::string_view text) {
    const int expected = static_cast<int>(inputs_.size());
    std::string_view rest = text.substr(kInputHeading.size());
    const auto number = TakeNumber(rest);
    const std::size_t from = rest.find(", from '");
    std::optional<std::size_t> name;
    if (from != std::string_view::npos) name = names_.NameAt(rest, from + 8);
    const bool named = name && *name < inputOfName_.size() && inputOfName_[*name] == expected;
    if (!number || *number != expected || !named || !rest.ends_with("':")) {
      // No heading of the encoder's: the block it stands in is not to be trusted either.
      if (!inputs_.empty()) inputs_.back().trusted = false;
      return;
    }
    inputs_.emplace_back();
    Current().input = expected;
    open_ = true;
    broken_ = false;
    sawDuration_ = false;
    owner_ = &Current().tags;
    streamLines_.clear();
  }

  void CloseBlock() {
    lastTag_ = nullptr;
    section_.reset();
    if (!open_) return;
    open_ = false;
    SourceStreams& input = Current();
    std::sort(input.streams.begin(), input.streams.end(),
              [](const SourceStream& a, const SourceStream& b) { return a.index < b.index; });
    bool numbered = true;
    for (std::size_t at = 0; at < input.streams.size(); ++at) {
      numbered = numbered && input.streams[at].index == static_cast<int>(at);
    }
    input.trusted = !broken_ && sawDuration_ && !input.streams.empty() && numbered;
  }

  // A tag's value that holds a line break goes on, indented past the tags' names: "   : more".
  void TakeUnmarked(std::string_view line) {
    if (!open_) return;
    if (lastTag_ && line.size() >= continuationIndent_ + kTagSeparator.size() &&
        Indentation(line) == continuationIndent_ &&
        line.substr(continuationIndent_).starts_with(kTagSeparator)) {
      lastTag_->second += '\n';
      lastTag_->second += line.substr(continuationIndent_ + kTagSeparator.size());
      return;
    }
    // A line the encoder did not begin: a tag's name or a language with a line break in it.
    Distrust();
  }

  void TakeSectionLine(std::size_t indent, std::string_view text) {
    if (!section_->tags) return;
    // "title           : My film", the name padded; a longer name ends where ": " follows it.
    const std::size_t separator = text.find(kTagSeparator, kTagNameWidth);
    if (indent != section_->indent + 2 || separator == std::string_view::npos) return Distrust();
    std::string_view name = text.substr(0, separator);
    while (name.ends_with(' ')) name.remove_suffix(1);
    section_->tags->emplace_back(std::string(name),
                                 std::string(text.substr(separator + kTagSeparator.size())));
    lastTag_ = &section_->tags->back();
    continuationIndent_ = indent + kTagNameWidth;
  }

  void TakeDetail(std::size_t indent, std::string_view text) {
    SourceStreams& input = Current();
    if (text == "Metadata:") {
      // Each thing has one list of tags, right below its own line.
      if (owner_ && !owner_->empty()) Distrust();
      section_ = Section{indent, owner_};
      owner_ = nullptr;
    } else if (text == "Side data:" || text == "Chapters:") {
      section_ = Section{indent, nullptr};
    } else if (text.starts_with(kDurationHeading)) {
      // Once, after the container's tags and before its streams.
      if (sawDuration_ || !input.streams.empty()) Distrust();
      sawDuration_ = true;
      const std::string_view value = text.substr(kDurationHeading.size());
      input.duration = DurationMilliseconds(value.substr(0, value.find(", ")));
      owner_ = nullptr;
    } else if (text.starts_with(kStreamHeading)) {
      TakeStream(text);
    } else {
      // A chapter, a program, a group of streams: their tags are of no use here.
      owner_ = nullptr;
    }
  }

  void TakeStream(std::string_view text) {
    SourceStreams& input = Current();
    int number = -1;
    std::optional<SourceStream> stream = ParseStream(text.substr(kStreamHeading.size()), number);
    owner_ = nullptr;
    if (!stream || number != input.input || !sawDuration_) return Distrust();
    // A stream in several programs is listed under each, alike.
    const auto [seen, first] = streamLines_.emplace(stream->index, std::string(text));
    if (!first) {
      if (seen->second != text) Distrust();
      return;
    }
    input.streams.push_back(std::move(*stream));
    owner_ = &input.streams.back().tags;
  }

  const EchoedNameMarkers& names_;
  // For each of the names given, the input it names.
  std::vector<int> inputOfName_;
  std::vector<SourceStreams> inputs_;
  bool open_ = false;
  bool broken_ = false;
  bool sawDuration_ = false;
  // Where a "Metadata:" below the latest line puts its tags: the container's or a stream's.
  SourceTags* owner_ = nullptr;
  std::optional<Section> section_;
  std::pair<std::string, std::string>* lastTag_ = nullptr;
  std::size_t continuationIndent_ = 0;
  std::map<int, std::string> streamLines_;
};

}  // namespace

std::string TagValue(const SourceTags& tags, std::string_view name) {
  for (const auto& [tag, value] : tags) {
    if (std::ranges::equal(tag, name,
                           [](char a, char b) { return LowerAscii(a) == LowerAscii(b); }))
      return value;
  }
  return {};
}

const SourceStream* SourceStreams::First(StreamKind kind) const {
  const auto found = std::ranges::find(streams, kind, &SourceStream::kind);
  return found == streams.end() ? nullptr : &*found;
}

std::optional<std::int32_t> SourceStreams::DurationSeconds() const {
  if (!duration) return std::nullopt;
  return static_cast<std::int32_t>(std::min<std::int64_t>(*duration / 1000, INT32_MAX));
}

std::vector<SourceStreams> ReadSourceStreams(
    std::string_view log, const std::vector<std::vector<std::string>>& inputNames) {
  std::vector<std::string> names;
  for (const std::vector<std::string>& input : inputNames) {
    names.insert(names.end(), input.begin(), input.end());
  }
  EchoedNameMarkers echoed(names);
  const std::string text = echoed.Mark(log) + echoed.Finish();
  BlockReader reader(echoed, inputNames);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    // CR LF ends one line, not two.
    if (end > 0) reader.TakeLine(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return reader.Finish();
}

}  // namespace tb
