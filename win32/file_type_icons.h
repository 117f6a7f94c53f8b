#pragma once
// The list's image list: the small icon of each added file's type, asked of the shell by the
// file's name alone. It only grows, so every row's image index stays valid.

#include <windows.h>

#include <commctrl.h>

#include <filesystem>

namespace tb::win32 {

class FileTypeIcons {
 public:
  // Images of the small icon size at that DPI.
  explicit FileTypeIcons(UINT dpi);
  ~FileTypeIcons();
  FileTypeIcons(const FileTypeIcons&) = delete;
  FileTypeIcons& operator=(const FileTypeIcons&) = delete;

  HIMAGELIST List() const { return list_; }
  // Appends the icon of the file's type and gives its index; -1 when the list could take none.
  int Append(const std::filesystem::path& file);

 private:
  HIMAGELIST list_;
};

}  // namespace tb::win32
