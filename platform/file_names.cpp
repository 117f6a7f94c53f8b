/*
 * Converts between paths and UTF-8 text, and derives base names and delimiter-ended folders from
 * them.
 */
#include "platform/file_names.h"

namespace tb {

std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path Utf8ToPath(const std::string& text) {
  // The char8_t string makes the path read the bytes as UTF-8; a plain std::string would be read
  // in the system's narrow encoding on Windows.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string ExtractFileBaseName(const std::filesystem::path& path) {
  const std::string name = PathToUtf8(path.filename());
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string WithTrailingDelimiter(const std::string& folder) {
  const std::string delimiter = PathToUtf8(std::filesystem::path("/").make_preferred());
  // The emptiness test must come first, since back() on an empty string is undefined.
  if (!folder.empty() && (folder.back() == '/' || folder.back() == delimiter.back())) return folder;
  return folder + delimiter;
}

std::filesystem::path WithTrailingDelimiter(std::filesystem::path folder) {
  const auto& text = folder.native();
  if (text.empty() || text.back() == '/' ||
      text.back() == std::filesystem::path::preferred_separator) {
    return folder;
  }
  // Unlike /=, += appends the character as it is.
  folder += std::filesystem::path::preferred_separator;
  return folder;
}

}  // namespace tb
