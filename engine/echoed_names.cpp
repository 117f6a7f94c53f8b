#include "engine/echoed_names.h"

#include <algorithm>
#include <utility>

namespace tb {
namespace {

// A name stands in the text as these three characters, the middle one its number. The encoder
// never writes the first or the last: it turns such control characters of a file's text into "?".
constexpr char kNameStart = '\x01';
constexpr char kNameEnd = '\x02';
constexpr char kFirstNameNumber = '0';

}  // namespace

EchoedNameMarkers::EchoedNameMarkers(std::vector<std::string> names) {
  for (std::size_t given = 0; given < names.size(); ++given) {
    if (!names[given].empty()) names_.push_back({std::move(names[given]), given});
  }
  // The longer name first, so that a name holding another is taken whole.
  std::stable_sort(names_.begin(), names_.end(),
                   [](const Name& a, const Name& b) { return a.text.size() > b.text.size(); });
}

std::string EchoedNameMarkers::Mark(std::string_view text) {
  if (names_.empty()) return std::string(text);
  std::string pending = std::move(heldBack_);
  pending.append(text);
  heldBack_.clear();
  std::string marked;
  std::size_t done = 0;
  for (;;) {
    std::size_t first = std::string::npos;
    std::size_t which = 0;
    for (std::size_t name = 0; name < names_.size(); ++name) {
      const std::size_t at = pending.find(names_[name].text, done);
      if (at < first) {
        first = at;
        which = name;
      }
    }
    if (first == std::string::npos) break;
    marked.append(pending, done, first - done);
    marked += {kNameStart, static_cast<char>(kFirstNameNumber + which), kNameEnd};
    done = first + names_[which].text.size();
  }
  // The longest end of the text that begins one of the names waits for the next piece.
  const std::string_view rest = std::string_view(pending).substr(done);
  std::size_t keep = 0;
  for (const Name& name : names_) {
    for (std::size_t length = std::min(name.text.size() - 1, rest.size()); length > keep;
         --length) {
      if (rest.ends_with(std::string_view(name.text).substr(0, length))) {
        keep = length;
        break;
      }
    }
  }
  marked.append(rest.substr(0, rest.size() - keep));
  heldBack_ = std::string(rest.substr(rest.size() - keep));
  return marked;
}

std::string EchoedNameMarkers::Finish() {
  return std::exchange(heldBack_, std::string());
}

bool EchoedNameMarkers::IsMarker(std::string_view text, std::size_t at) {
  return at + 2 < text.size() && text[at] == kNameStart && text[at + 2] == kNameEnd;
}

std::string EchoedNameMarkers::WithoutMarkers(std::string_view text) {
  std::string without;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (IsMarker(text, at)) {
      at += 2;
    } else {
      without += text[at];
    }
  }
  return without;
}

const EchoedNameMarkers::Name* EchoedNameMarkers::MarkedAt(std::string_view text,
                                                           std::size_t at) const {
  if (!IsMarker(text, at)) return nullptr;
  const std::size_t name = static_cast<unsigned char>(text[at + 1]) - kFirstNameNumber;
  return name < names_.size() ? &names_[name] : nullptr;
}

std::optional<std::size_t> EchoedNameMarkers::NameAt(std::string_view text, std::size_t at) const {
  const Name* name = MarkedAt(text, at);
  return name ? std::optional<std::size_t>(name->given) : std::nullopt;
}

std::string EchoedNameMarkers::WithNames(std::string_view text) const {
  std::string with;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (const Name* name = MarkedAt(text, at)) {
      with += name->text;
      at += 2;
    } else {
      with += text[at];
    }
  }
  return with;
}

}  // namespace tb
