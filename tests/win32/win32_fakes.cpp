/*
 * Answers the desktop's dialogs from queues that a test fills beforehand and records what the
 * windows asked for, so nothing waits for a user. The answers are used up in order, while the
 * records only grow.
 */
#include "tests/win32/win32_fakes.h"

#include "tests/support/temp_folder.h"

namespace tb::test {

std::vector<std::filesystem::path> FakeDesktop::ChooseVideoFiles(const std::filesystem::path&,
                                                                 HWND) {
  if (chosenFiles.empty()) return {};
  std::vector<std::filesystem::path> files = Paths(chosenFiles.front());
  chosenFiles.pop_front();
  return files;
}

std::optional<std::string> FakeDesktop::BrowseForFolder(const std::string& title,
                                                        const std::string&, HWND) {
  // Recorded before the queue is looked at, so a cancelled picker leaves its title too.
  folderPickerTitles.push_back(title);
  if (chosenFolders.empty()) return std::nullopt;
  std::optional<std::string> folder = chosenFolders.front();
  chosenFolders.pop_front();
  return folder;
}

bool FakeDesktop::OpenInShell(const std::string& target) {
  // A refused target is not recorded.
  if (shellOpens) opened.push_back(target);
  return shellOpens;
}

void FakeDesktop::ShowText(HWND owner, const std::string& title, const std::string& text) {
  textsShown.push_back(title + "\n" + text);
  // Shared by texts, refusals and errors, so its indexes follow the order of the calls across the
  // three lists.
  boxOwners.push_back(owner);
}

void FakeDesktop::ShowRefusal(const std::string& caption, const std::string& text, HWND owner) {
  refusals.push_back(caption + ": " + text);
  boxOwners.push_back(owner);
}

void FakeDesktop::ShowError(const std::string& caption, const std::string& text, HWND owner) {
  errors.push_back(caption + ": " + text);
  boxOwners.push_back(owner);
}

}  // namespace tb::test
