#pragma once
// The rows of the file list as the window's rules know them: the source's full path, its size
// text, its status and the index of its small icon in the view's image list. A path is listed at
// most once, by the system's comparison of paths (letter case ignored on Windows only).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tb::window {

struct FileRow {
  // The full path, as the system gave it.
  std::filesystem::path source;
  std::string sizeText;
  std::string status;
  int imageIndex = -1;
  // From the row's last conversion: why it failed (empty when it did not), what else its user
  // should know of it (the rate it was fitted to its drive at), its encoder log (kept until the
  // row goes) and how long it took.
  std::string reason;
  std::string note;
  std::filesystem::path log;
  std::optional<std::uint32_t> elapsedMilliseconds;
};

// What the row's tooltip says: its full path, and after a conversion why it failed (a sentence,
// then the encoder's own words) or its note, and how long it took.
std::string Tooltip(const FileRow& row);

class FileList {
 public:
  // Whether a row's source is the same path (whole paths only).
  bool Contains(const std::filesystem::path& source) const;
  void Append(FileRow row);
  // The rows' kept logs go with them.
  void Remove(int first, int count);
  void Clear();
  void SetStatus(int row, const std::string& status);
  // The row's last conversion; the log it replaces is deleted.
  void SetReport(int row, std::string reason, std::string note, std::filesystem::path log,
                 std::uint32_t elapsedMilliseconds);

  int Count() const { return static_cast<int>(rows_.size()); }
  const FileRow& At(int row) const { return rows_.at(row); }

 private:
  std::vector<FileRow> rows_;
  // The sources' keys: the duplicate test looks one up instead of walking the rows.
  std::unordered_set<std::string> keys_;
};

}  // namespace tb::window
