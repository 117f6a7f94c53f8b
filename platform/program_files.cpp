/*
 * Tries places in a fixed order and returns the first that passes a file check; nothing is
 * remembered here between calls. The two searches fail differently: the encoder's gives an empty
 * path, the shipped file's a path that may not exist.
 */
#include "platform/program_files.h"

#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/program.h"

namespace tb {

std::filesystem::path FindEncoderFolder(const std::filesystem::path& programFolder,
                                        const std::vector<std::filesystem::path>& searchFolders) {
  const std::filesystem::path portable = programFolder / "ffmpeg";
  if (platform::IsProgramFile(portable / platform::EncoderFileName())) {
    return WithTrailingDelimiter(portable);
  }
  for (const std::filesystem::path& folder : searchFolders) {
    if (platform::IsProgramFile(folder / platform::EncoderFileName())) {
      return WithTrailingDelimiter(folder);
    }
  }
  return {};
}

std::filesystem::path ShippedFile(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& relative) {
  const std::filesystem::path beside = programFolder / relative;
  if (platform::FileExists(beside)) return beside;
  // From /opt/x/bin this gives /opt/x/bin/../share/tesselbrook/ and the name, with the .. left in
  // the path.
  const std::filesystem::path installed = programFolder / ".." / "share" / "tesselbrook" / relative;
  return platform::FileExists(installed) ? installed : beside;
}

}  // namespace tb
