/*
 * Keeps the rows and the set of their path keys in step, so that one lookup finds a duplicate, and
 * deletes a row's log when the row goes or another log replaces it.
 */
#include "window/file_list.h"

#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "texts/time_text.h"

namespace tb::window {
namespace {

void DeleteLog(const FileRow& row) {
  if (!row.log.empty()) platform::DeleteFileForced(row.log);
}

}  // namespace

std::string Tooltip(const FileRow& row) {
  std::string text = PathToUtf8(row.source);
  if (!row.reason.empty()) text += "\n" + row.reason;
  if (!row.note.empty()) text += "\n" + row.note;
  if (row.elapsedMilliseconds) text += "\nTime: " + ElapsedText(*row.elapsedMilliseconds);
  return text;
}

bool FileList::Contains(const std::filesystem::path& source) const {
  return keys_.contains(platform::PathKey(source));
}

void FileList::Append(FileRow row) {
  // The key is taken before the move empties row. Callers ask Contains first: two rows sharing a
  // key would lose it when either is removed.
  keys_.insert(platform::PathKey(row.source));
  rows_.push_back(std::move(row));
}

// Remove(2, 3) drops rows 2, 3 and 4; the caller keeps the range within the list.
void FileList::Remove(int first, int count) {
  const auto begin = rows_.begin() + first;
  for (auto row = begin; row != begin + count; ++row) {
    keys_.erase(platform::PathKey(row->source));
    DeleteLog(*row);
  }
  rows_.erase(begin, begin + count);
}

void FileList::Clear() {
  for (const FileRow& row : rows_) DeleteLog(row);
  rows_.clear();
  keys_.clear();
}

void FileList::SetStatus(int row, const std::string& status) {
  rows_.at(row).status = status;
}

void FileList::SetReport(int row, std::string reason, std::string note, std::filesystem::path log,
                         std::uint32_t elapsedMilliseconds) {
  FileRow& target = rows_.at(row);
  // The same path reported again keeps its file, which the row still refers to.
  if (target.log != log) DeleteLog(target);
  target.reason = std::move(reason);
  target.note = std::move(note);
  target.log = std::move(log);
  target.elapsedMilliseconds = elapsedMilliseconds;
}

}  // namespace tb::window
