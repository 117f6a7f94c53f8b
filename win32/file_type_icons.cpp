#include "win32/file_type_icons.h"

#include <shellapi.h>

#include "win32/wide_text.h"

namespace tb::win32 {

FileTypeIcons::FileTypeIcons(UINT dpi)
    : list_(ImageList_Create(GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                             GetSystemMetricsForDpi(SM_CYSMICON, dpi), ILC_COLOR32 | ILC_MASK, 16,
                             16)) {
  ImageList_SetBkColor(list_, RGB(255, 255, 255));
}

FileTypeIcons::~FileTypeIcons() {
  ImageList_Destroy(list_);
}

int FileTypeIcons::Append(const std::filesystem::path& file) {
  // By the name's extension alone: the file itself is never opened.
  SHFILEINFOW info{};
  SHGetFileInfoW(file.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                 SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  // The list copies the icon; the shell's handle is ours to destroy.
  const int index = ImageList_AddIcon(list_, info.hIcon);
  if (info.hIcon) DestroyIcon(info.hIcon);
  return index;
}

}  // namespace tb::win32
