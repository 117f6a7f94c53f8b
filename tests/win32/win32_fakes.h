#pragma once
// Stand-ins for what the windows must not meet for real in a test: the pickers, the message boxes
// and the shell (FakeDesktop); the settings store is the window tests' MemoryStore.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/window/memory_store.h"
#include "win32/desktop.h"

namespace tb::test {

class FakeDesktop : public win32::Desktop {
 public:
  // The answers of the next file dialogs and folder pickers; none left, or no folder, means
  // "cancelled".
  std::deque<std::vector<std::string>> chosenFiles;
  std::deque<std::optional<std::string>> chosenFolders;
  bool shellOpens = true;

  std::vector<std::string> folderPickerTitles;
  std::vector<std::string> opened;
  // "caption: text", in order.
  std::vector<std::string> refusals;
  std::vector<std::string> errors;
  // "title\ntext" of every text shown.
  std::vector<std::string> textsShown;
  // The window that owned each message box, refusals and errors alike.
  std::vector<HWND> boxOwners;

  std::vector<std::filesystem::path> ChooseVideoFiles(const std::filesystem::path& folder,
                                                      HWND owner) override;
  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& folder,
                                             HWND owner) override;
  bool OpenInShell(const std::string& target) override;
  void ShowText(HWND owner, const std::string& title, const std::string& text) override;
  void ShowRefusal(const std::string& caption, const std::string& text, HWND owner) override;
  void ShowError(const std::string& caption, const std::string& text, HWND owner) override;
};

}  // namespace tb::test
