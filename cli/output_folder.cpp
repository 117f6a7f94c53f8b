/*
 * Finds the output folder for a command line without --output by asking the settings code, and
 * turns an exception from that lookup into a message on standard error.
 */
#include "cli/output_folder.h"

#include <cstdio>
#include <exception>

#include "platform/folders.h"
#include "platform/system.h"
#include "platform/text_routines.h"
#include "settings/output_folder.h"
#include "settings/preferences.h"

namespace tb::cli {

std::string DefaultOutputFolder() {
  settings::Preferences store;
  System system;
  try {
    return settings::OutputFolderAtStart(store, system, platform::VideosFolder());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tesselbrook-cli: %s\n", ErrorBoxText(error.what()).c_str());
    // main passes this empty text on as the job's folder.
    return {};
  }
}

}  // namespace tb::cli
