#pragma once
// The output folder at start, for the window's box and the command-line program's default.

#include <filesystem>
#include <string>

#include "platform/system.h"
#include "settings/preferences.h"

namespace tb::settings {

// The stored folder, unchanged, when it still exists; otherwise the videos folder (which names
// its folder with a trailing delimiter, or is empty when the system has none). The folder is then
// created with every missing parent, whether that works or not. Nothing is stored. An error of the
// store ends the rule: it is the caller's to report, and there is no folder.
std::string OutputFolderAtStart(Preferences& preferences, System& system,
                                const std::filesystem::path& videosFolder);

}  // namespace tb::settings
