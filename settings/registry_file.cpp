#include "settings/registry_file.h"

#include <functional>
#include <system_error>

#include "platform/files.h"
#include "settings/registry_text.h"
#include "settings/utf16_text.h"

namespace tb::settings {
namespace {

using std::filesystem::path;

constexpr std::string_view kRootName = "HKEY_CURRENT_USER";
// The registry's limit for the name of one key, in UTF-16 characters.
constexpr std::size_t kMaxKeyNameLength = 255;
// How many kept-aside unreadable stores may pile up before a change gives up.
constexpr int kMaxKeptAside = 100;

// The store file and the files beside it that every running copy agrees on.
class StoreFile {
 public:
  // A store that is a link (a user's configuration kept elsewhere) is changed where it lies.
  explicit StoreFile(const path& file) : file_(platform::LinkTarget(file)) {}

  const path& File() const { return file_; }
  path Folder() const { return file_.parent_path(); }

  // The bytes of the store; empty for a missing store; no value when it cannot be read.
  std::optional<std::string> Read() const {
    try {
      return platform::ReadFileBytes(file_);
    } catch (const std::system_error&) {
      return std::nullopt;
    }
  }

  // The parsed store; no value when it cannot be read or is no registry text.
  std::optional<RegistryText> Load() const {
    const std::optional<std::string> bytes = Read();
    return bytes ? RegistryText::Parse(*bytes) : std::nullopt;
  }

  // Reads, changes and replaces the store under the lock. change says whether it changed
  // anything; nothing is written when it did not. False when the change could not be stored.
  bool Update(const std::function<bool(RegistryText&)>& change) const {
    const std::unique_ptr<platform::ExclusiveLock> lock =
        platform::LockExclusively(Sibling(".lock"));
    if (!lock) return false;
    const std::optional<std::string> bytes = Read();
    if (!bytes) return false;
    std::optional<RegistryText> text = RegistryText::Parse(*bytes);
    const bool unreadable = !text;
    if (unreadable) text.emplace();
    if (!change(*text)) return true;
    if (unreadable && !KeepAside(*bytes)) return false;
    return Replace(text->Format());
  }

 private:
  path Sibling(const std::string& suffix) const {
    path sibling = file_;
    sibling += suffix;
    return sibling;
  }

  bool KeepAside(const std::string& bytes) const {
    for (int number = 1; number <= kMaxKeptAside; ++number) {
      const path kept =
          Sibling(number == 1 ? ".unreadable" : ".unreadable-" + std::to_string(number));
      if (platform::FileSizeOf(kept) >= 0) continue;
      return platform::WriteNewFile(kept, bytes);
    }
    return false;
  }

  // The new text goes to a file of its own that then takes the store's place in one step: a
  // copy that dies while writing leaves the old store whole.
  bool Replace(const std::string& bytes) const {
    const path written = Sibling(".new");
    // Only the lock holder writes it: one found here was left by a copy that died.
    platform::DeleteFileForced(written);
    if (!platform::WriteNewFile(written, bytes)) return false;
    const bool replaced = platform::RenameReplacing(written, file_);
    if (!replaced) platform::DeleteFileForced(written);
    return replaced;
  }

  path file_;
};

class RegistryFileKey final : public RegistryKey {
 public:
  RegistryFileKey(StoreFile store, std::string keyName)
      : store_(std::move(store)), keyName_(std::move(keyName)) {}

  std::optional<RegistryValue> Query(const std::string& name) override {
    const std::optional<RegistryText> text = store_.Load();
    return text ? text->Find(keyName_, name) : std::nullopt;
  }

  bool Set(const std::string& name, const RegistryValue& value) override {
    return store_.Update([&](RegistryText& text) {
      text.Set(keyName_, name, value);
      return true;
    });
  }

 private:
  StoreFile store_;
  std::string keyName_;
};

// Full access: the store and its folder may be written (the folder, to replace the store).
bool MayChange(const StoreFile& store) {
  if (!platform::MayWrite(store.Folder())) return false;
  return platform::FileSizeOf(store.File()) < 0 || platform::MayWrite(store.File());
}

}  // namespace

std::filesystem::path RegistryStoreFile(const std::filesystem::path& configFolder) {
  return configFolder / "Quorvane" / "Tesselbrook.reg";
}

std::optional<std::string> CurrentUserKeyName(const std::string& keyPath) {
  std::string_view rest = keyPath;
  // The leading delimiter starts the path at the root; a trailing one ends it.
  if (rest.starts_with('\\')) rest.remove_prefix(1);
  if (rest.ends_with('\\')) rest.remove_suffix(1);
  std::string keyName(kRootName);
  while (!rest.empty()) {
    const std::size_t delimiter = rest.find('\\');
    const std::string_view name = rest.substr(0, delimiter);
    if (name.empty() || Utf8ToUtf16(name).size() > kMaxKeyNameLength) return std::nullopt;
    if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
      return std::nullopt;
    }
    keyName += '\\';
    keyName += name;
    rest = delimiter == std::string_view::npos ? std::string_view() : rest.substr(delimiter + 1);
    if (delimiter != std::string_view::npos && rest.empty()) return std::nullopt;
  }
  return keyName;
}

std::unique_ptr<RegistryKey> OpenRegistryFileKey(const std::filesystem::path& storeFile,
                                                 const std::string& keyPath) {
  const std::optional<std::string> keyName = CurrentUserKeyName(keyPath);
  if (!keyName) return nullptr;
  StoreFile store(storeFile);
  if (!platform::CreateFolders(store.Folder()) || !MayChange(store)) return nullptr;
  const std::optional<std::string> bytes = store.Read();
  if (!bytes) return nullptr;
  // An unreadable store is left as it is until a value is written: opening only reads.
  const std::optional<RegistryText> text = RegistryText::Parse(*bytes);
  if (text && !text->HasKey(*keyName)) {
    const bool created = store.Update([&](RegistryText& latest) {
      if (latest.HasKey(*keyName)) return false;
      latest.AddKey(*keyName);
      return true;
    });
    if (!created) return nullptr;
  }
  return std::make_unique<RegistryFileKey>(std::move(store), *keyName);
}

}  // namespace tb::settings
