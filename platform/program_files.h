#pragma once
// Where the program finds what it uses besides itself: the encoder and the files it ships. A
// portable folder (and a build) keeps them beside the program; an installation for all users puts
// the program in bin/ and its data in share/tesselbrook/, and takes the system's encoder.

#include <filesystem>
#include <vector>

namespace tb {

// The folder of the encoder, with its trailing delimiter: "ffmpeg" beside the program when the
// encoder stands there, else the first of the search folders that holds it; empty when neither.
std::filesystem::path FindEncoderFolder(const std::filesystem::path& programFolder,
                                        const std::vector<std::filesystem::path>& searchFolders);

// A file the program ships, named relative to the program's folder; where it is not there, the
// same file in the installation's data folder (../share/tesselbrook/ from the program's folder).
std::filesystem::path ShippedFile(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& relative);

}  // namespace tb
