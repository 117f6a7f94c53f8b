/*
 * Gives outputs temporary names and later tells those names apart from others. Creation draws a
 * random name between a fixed prefix and suffix and retries when the name cannot be had; the
 * cleanup walks a folder, applies the same name test and leaves the decision on abandonment to the
 * System. Both sides share the length and alphabet below, so a change to either stops the cleanup
 * from recognising files made before it.
 */
#include "engine/unfinished_output.h"

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "platform/file_names.h"

namespace tb {
namespace {

constexpr std::size_t kUniqueLength = 16;
constexpr std::string_view kUniqueLetters = "0123456789abcdefghijklmnopqrstuvwxyz";

}  // namespace

bool IsUnfinishedOutputName(std::string_view fileName) {
  // The exact length, 23 + 16 + 5 = 44 bytes, keeps prefix and suffix from overlapping and makes
  // the substr below valid.
  if (fileName.size() != kUnfinishedPrefix.size() + kUniqueLength + kUnfinishedSuffix.size() ||
      !fileName.starts_with(kUnfinishedPrefix) || !fileName.ends_with(kUnfinishedSuffix)) {
    return false;
  }
  const std::string_view unique = fileName.substr(kUnfinishedPrefix.size(), kUniqueLength);
  return unique.find_first_not_of(kUniqueLetters) == std::string_view::npos;
}

UnfinishedOutput CreateUnfinishedOutput(System& system, const std::filesystem::path& folder) {
  std::random_device device;
  std::mt19937_64 random(device());
  // Both bounds are inclusive, so the last index is 35 for 36 letters.
  std::uniform_int_distribution<std::size_t> letter(0, kUniqueLetters.size() - 1);
  for (int attempt = 0;; ++attempt) {
    std::string name(kUnfinishedPrefix);
    for (std::size_t at = 0; at < kUniqueLength; ++at) name += kUniqueLetters[letter(random)];
    name += kUnfinishedSuffix;
    const std::filesystem::path file = folder / Utf8ToPath(name);
    try {
      return {file, system.CreateHeldFile(file)};
    } catch (const std::system_error& error) {
      // Another file under the same fresh name is next to impossible, and another copy's cleanup
      // taking the new file before it was held is rare: either way, another name. Anything else
      // is the folder's refusal.
      const bool anotherName = error.code() == std::errc::file_exists ||
                               error.code() == std::errc::resource_unavailable_try_again;
      // Attempts count from 0, so the eleventh failure is raised even if another name might do.
      if (!anotherName || attempt >= 10) throw;
    }
  }
}

int RemoveAbandonedOutputs(System& system, const std::filesystem::path& folder,
                           const ListedSources& sources) {
  int removed = 0;
  for (const std::filesystem::path& entry : platform::FolderEntries(folder)) {
    // Both tests come before the removal call, so a listed source is never handed to it.
    if (IsUnfinishedOutputName(PathToUtf8(entry.filename())) && !sources.Holds(entry)) {
      if (system.RemoveIfAbandoned(entry)) ++removed;
    }
  }
  return removed;
}

}  // namespace tb
