#pragma once
// The file names that the encoder echoes in its log ("Input #0, avi, from 'NAME':"), taken out of
// its text before the text is split into lines: each whole name becomes a marker of three
// characters holding its number. A name may hold a line break, or text that reads like one of the
// encoder's messages; as a marker it can pass for neither.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class EchoedNameMarkers {
 public:
  explicit EchoedNameMarkers(std::vector<std::string> names = {});

  bool Empty() const { return names_.empty(); }
  // The text with every whole name in it marked, as far as it can tell yet: an end that may
  // begin a name is held back until the next piece (or Finish) tells.
  std::string Mark(std::string_view text);
  // The text held back, at the log's end.
  std::string Finish();

  // Whether a marker stands at `at`.
  static bool IsMarker(std::string_view text, std::size_t at);
  // The text without its markers: what the encoder itself wrote.
  static std::string WithoutMarkers(std::string_view text);
  // The text with each marker's name put back, as the encoder wrote it.
  std::string WithNames(std::string_view text) const;
  // Which of the names given (its place in that list) the marker at `at` stands for; none where no
  // marker stands.
  std::optional<std::size_t> NameAt(std::string_view text, std::size_t at) const;

 private:
  struct Name {
    std::string text;
    std::size_t given;
  };
  const Name* MarkedAt(std::string_view text, std::size_t at) const;

  std::vector<Name> names_;
  std::string heldBack_;
};

}  // namespace tb
