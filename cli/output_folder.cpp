#include "cli/output_folder.h"

#include <cstdio>
#include <exception>

#include "platform/platform.h"
#include "platform/system.h"
#include "platform/text_routines.h"
#include "window/output_folder.h"
#include "window/settings_store.h"

namespace tb::cli {

std::string DefaultOutputFolder() {
  window::SettingsStore store;
  System system;
  try {
    return window::OutputFolderAtStart(store, system, platform::VideosFolder());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tesselbrook-cli: %s\n", ErrorBoxText(error.what()).c_str());
    return {};
  }
}

}  // namespace tb::cli
