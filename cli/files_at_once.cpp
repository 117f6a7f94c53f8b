#include "cli/files_at_once.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

#include "settings/preferences.h"

namespace tb::cli {

int DefaultFilesAtOnce() {
  const int most = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::optional<int> stored;
  try {
    settings::Preferences store;
    stored = store.FilesAtOnce();
  } catch (const std::exception&) {
    // One file at a time is always safe.
  }
  return std::clamp(stored.value_or(1), 1, most);
}

}  // namespace tb::cli
