#pragma once
// How the system compares paths, and makes a path absolute.

#include <filesystem>
#include <string>

namespace tb::platform {

// A key for a path that is equal for exactly the paths that the system takes for the same entry:
// letter case ignored on Windows (as its file systems do), exact elsewhere. Whole paths only.
std::string PathKey(const std::filesystem::path& path);

// The path from the current folder, when it is relative, and otherwise as it is: it is not
// rewritten, so that "link/../v.mkv" names what the system finds there, through the link. As it
// is when the current folder cannot be read.
std::filesystem::path AbsolutePath(const std::filesystem::path& path);

// The absolute path with every link in it resolved, and "." and ".." taken out, as far as it
// exists; its missing rest as it is written. Two paths to one entry, however they are reached,
// give one text here, except for letter case on a drive that ignores it. As AbsolutePath gives it
// when the system cannot tell.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

}  // namespace tb::platform
