#include "win32/desktop.h"

#include <shellapi.h>
#include <shobjidl.h>

#include <stdexcept>

#include "win32/text_viewer.h"
#include "win32/wide_text.h"
#include "window/video_files.h"

namespace tb::win32 {
namespace {

// Releases a COM interface when it goes out of scope.
template <class Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer) pointer->Release();
  }
};

class ComScope {
 public:
  ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

std::filesystem::path FileSystemPath(IShellItem* item) {
  wchar_t* path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
  std::filesystem::path file(path);
  CoTaskMemFree(path);
  return file;
}

// A dialog that could not be shown is an error of the handler; a cancelled one is no choice.
bool Shown(HRESULT result) {
  if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return false;
  if (FAILED(result)) {
    throw std::runtime_error("The dialog could not be shown (error " +
                             std::to_string(static_cast<unsigned long>(result)) + ")");
  }
  return true;
}

IFileOpenDialog* MakeOpenDialog() {
  IFileOpenDialog* dialog = nullptr;
  const HRESULT made =
      CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog));
  if (FAILED(made)) Shown(made);
  return dialog;
}

// The dialog opens in the folder, whatever it remembers of its last use; a folder the shell
// cannot find leaves the dialog to its own choice.
void OpenIn(IFileDialog* dialog, const std::wstring& folder) {
  if (folder.empty()) return;
  Released<IShellItem> item;
  if (SUCCEEDED(
          SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&item.pointer)))) {
    dialog->SetFolder(item.pointer);
  }
}

}  // namespace

std::vector<std::filesystem::path> Desktop::ChooseVideoFiles(const std::filesystem::path& folder,
                                                             HWND owner) {
  ComScope com;
  Released<IFileOpenDialog> dialog{MakeOpenDialog()};
  OpenIn(dialog.pointer, folder.native());
  // One filter, "Video Files", with all its patterns; no entry for all files.
  std::wstring patterns;
  for (const std::string& pattern : window::VideoFilePatterns()) patterns += Wide(pattern) + L";";
  const std::wstring name = Wide(window::kVideoFilesFilterName);
  const COMDLG_FILTERSPEC filter{name.c_str(), patterns.c_str()};
  dialog.pointer->SetFileTypes(1, &filter);
  dialog.pointer->SetOptions(FOS_ALLOWMULTISELECT | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST |
                             FOS_FORCEFILESYSTEM);
  if (!Shown(dialog.pointer->Show(owner))) return {};
  Released<IShellItemArray> chosen;
  if (FAILED(dialog.pointer->GetResults(&chosen.pointer))) return {};
  DWORD count = 0;
  chosen.pointer->GetCount(&count);
  std::vector<std::filesystem::path> files;
  for (DWORD at = 0; at < count; ++at) {
    Released<IShellItem> item;
    if (FAILED(chosen.pointer->GetItemAt(at, &item.pointer))) continue;
    if (std::filesystem::path file = FileSystemPath(item.pointer); !file.empty()) {
      files.push_back(std::move(file));
    }
  }
  return files;
}

std::optional<std::string> Desktop::BrowseForFolder(const std::string& title,
                                                    const std::string& startFolder, HWND owner) {
  ComScope com;
  Released<IFileOpenDialog> dialog{MakeOpenDialog()};
  OpenIn(dialog.pointer, Wide(startFolder));
  dialog.pointer->SetTitle(Wide(title).c_str());
  // Only file-system folders can be confirmed.
  dialog.pointer->SetOptions(FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  if (!Shown(dialog.pointer->Show(owner))) return std::nullopt;
  Released<IShellItem> chosen;
  if (FAILED(dialog.pointer->GetResult(&chosen.pointer))) return std::nullopt;
  // The output folder is the text of its box.
  std::string folder = Narrow(FileSystemPath(chosen.pointer).native());
  if (folder.empty()) return std::nullopt;
  return folder;
}

bool Desktop::OpenInShell(const std::string& target) {
  // No owner window, the verb "open" and SW_SHOW; the shell tells success by a value above 32.
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOW);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

void Desktop::ShowText(HWND owner, const std::string& title, const std::string& text) {
  TextViewer(owner, title, text).ShowModal();
}

void Desktop::ShowRefusal(const std::string& caption, const std::string& text, HWND owner) {
  MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(),
              MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
}

void Desktop::ShowError(const std::string& caption, const std::string& text, HWND owner) {
  MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace tb::win32
