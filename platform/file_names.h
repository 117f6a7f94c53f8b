#pragma once
// Paths and the names in them. Texts are UTF-8; on POSIX a path's bytes pass through unchanged, so
// a name that is not valid UTF-8 survives the round trip.

#include <filesystem>
#include <string>

namespace tb {

std::string PathToUtf8(const std::filesystem::path& path);
std::filesystem::path Utf8ToPath(const std::string& text);

// The file name without its extension, the extension being the text from the name's last "." on:
// "a.b.avi" gives "a.b", "clip" gives "clip" and ".avi" gives "".
std::string ExtractFileBaseName(const std::filesystem::path& path);

// The folder with a path delimiter at its end (either delimiter counts on Windows); an empty
// folder stays empty as a path, and becomes a lone delimiter as a text.
std::string WithTrailingDelimiter(const std::string& folder);
std::filesystem::path WithTrailingDelimiter(std::filesystem::path folder);

}  // namespace tb
