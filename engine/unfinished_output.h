#pragma once
// An output is written under a temporary name of the program's own in the output folder and gets
// its final name only once it is known to be complete, so that a file under a final name is
// always a finished one. The temporary name is recognisable, never a video's name, and held by
// the program that writes it for as long as that program runs: a later start can tell the files
// of programs that no longer run and remove them, and leaves every other file alone.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/listed_sources.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tb {

inline constexpr std::string_view kUnfinishedPrefix = "tesselbrook-unfinished-";
inline constexpr std::string_view kUnfinishedSuffix = ".part";

// Whether the name is one that CreateUnfinishedOutput gives.
bool IsUnfinishedOutputName(std::string_view fileName);

struct UnfinishedOutput {
  std::filesystem::path file;
  std::unique_ptr<platform::HeldFile> hold;
};

// A new, empty file under a fresh temporary name in the folder, held by this program. Raises
// std::system_error when the folder refuses it.
UnfinishedOutput CreateUnfinishedOutput(System& system, const std::filesystem::path& folder);

// Removes the folder's unfinished outputs whose programs no longer run: the files under a name
// that CreateUnfinishedOutput gives, that this user owns and no running program holds. A listed
// source is never one of them, whatever its name. How many it removed.
int RemoveAbandonedOutputs(System& system, const std::filesystem::path& folder,
                           const ListedSources& sources);

}  // namespace tb
