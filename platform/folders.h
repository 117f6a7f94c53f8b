#pragma once
// The user's own folders, as the system names them.

#include <filesystem>

namespace tb::platform {

using std::filesystem::path;

// The user's temporary folder, with a trailing delimiter.
path TempFolder();
// The user's videos folder with a trailing delimiter; empty when the system names none.
path VideosFolder();
// The folder for the user's configuration files ($XDG_CONFIG_HOME, else ~/.config; on Windows
// the roaming application data); empty when the system names none.
path UserConfigFolder();

}  // namespace tb::platform
