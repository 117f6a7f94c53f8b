#pragma once
// Everything the windows ask of the desktop that a test must not meet for real: the file and
// folder pickers, the message boxes and the shell that opens folders and web addresses. The
// methods show the real thing; a test derives from the class and answers itself.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tb::win32 {

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The file-open dialog of Add, opened in the folder: several existing video files, full paths
  // in the dialog's order. Empty when cancelled.
  virtual std::vector<std::filesystem::path> ChooseVideoFiles(const std::filesystem::path& folder,
                                                              HWND owner);
  // A file-system folder, as the picker gives it (no trailing delimiter but for a root); nothing
  // when cancelled. It opens at the start folder, or where it likes when that is empty.
  virtual std::optional<std::string> BrowseForFolder(const std::string& title,
                                                     const std::string& startFolder, HWND owner);
  // Opens a document, folder or web address with its default program; false when the shell
  // could not.
  virtual bool OpenInShell(const std::string& target);

  // A text shown read-only in a window of its own over the owner, with a button that copies it.
  virtual void ShowText(HWND owner, const std::string& title, const std::string& text);

  // A command that cannot run: a warning kept on top of every window and brought to the front.
  virtual void ShowRefusal(const std::string& caption, const std::string& text, HWND owner);
  // An error that ended a handler: an error box over the window.
  virtual void ShowError(const std::string& caption, const std::string& text, HWND owner);
};

}  // namespace tb::win32
