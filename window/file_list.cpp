#include "window/file_list.h"

#include "util/platform.h"

namespace tb::window {

bool FileList::Contains(const std::string& caption) const {
  return keys_.contains(platform::PathTextKey(caption));
}

void FileList::Append(FileRow row) {
  keys_.insert(platform::PathTextKey(row.caption));
  rows_.push_back(std::move(row));
}

void FileList::Remove(int first, int count) {
  const auto begin = rows_.begin() + first;
  for (auto row = begin; row != begin + count; ++row)
    keys_.erase(platform::PathTextKey(row->caption));
  rows_.erase(begin, begin + count);
}

void FileList::Clear() {
  rows_.clear();
  keys_.clear();
}

void FileList::SetStatus(int row, const std::string& status) {
  rows_.at(row).status = status;
}

}  // namespace tb::window
