#include "window/video_files.h"

#include <algorithm>

#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/text_routines.h"

namespace tb::window {
namespace {

// The order of names with letter case ignored, as lower case sorts: "a_b" before "ab".
std::string SortKey(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

const std::vector<std::string>& VideoFilePatterns() {
  static const std::vector<std::string> patterns{
      "*.mov", "*.avi", "*.mpeg", "*.mpg", "*.mp4", "*.mkv", "*.asf", "*.3gp", "*.flv", "*.rm",
      "*.rmvb", "*.webm", "*.vob", "*.wmv", "*.divx", "*.3gp2", "*.amv", "*.ogv",
      // What phones and stores give, camcorders' streams and their discs' files.
      "*.m4v", "*.ts", "*.mts", "*.m2ts", "*.3g2"};
  return patterns;
}

bool IsVideoFileName(const std::filesystem::path& file) {
  // Every pattern is "*" and an extension of ASCII letters and digits.
  const std::string name = AsciiUpperCase(PathToUtf8(file.filename()));
  return std::ranges::any_of(VideoFilePatterns(), [&name](const std::string& pattern) {
    return name.ends_with(AsciiUpperCase(std::string_view(pattern).substr(1)));
  });
}

std::vector<std::filesystem::path> VideoFilesInFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files = platform::FilesBelow(folder);
  std::erase_if(files, [](const std::filesystem::path& file) { return !IsVideoFileName(file); });
  // Letter case ignored, then exact, so the order never depends on the folder's own.
  std::ranges::sort(files,
                    [](const std::filesystem::path& left, const std::filesystem::path& right) {
                      const std::string leftText = PathToUtf8(left);
                      const std::string rightText = PathToUtf8(right);
                      const std::string leftKey = SortKey(leftText);
                      const std::string rightKey = SortKey(rightText);
                      return leftKey != rightKey ? leftKey < rightKey : leftText < rightText;
                    });
  return files;
}

}  // namespace tb::window
