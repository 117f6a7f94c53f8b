#pragma once
// The running program: its own file, its arguments, and where it looks for other programs.

#include <filesystem>
#include <string>
#include <vector>

namespace tb::platform {

using std::filesystem::path;

// The full path of the running program's own file.
path ProgramFile();
// The program's arguments as UTF-8, its own name first. On Windows they are read from the wide
// command line (main's argv holds them in the ANSI code page there); elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The arguments after the program's own name, as paths, for a program whose every argument names
// a file or a folder; on Windows read from the wide command line as well.
std::vector<path> NamedPaths(int argc, char** argv);
// The encoder's file name inside the encoder folder ("ffmpeg.exe" or "ffmpeg").
std::string EncoderFileName();
// The folders of the program search path (PATH), in order. Entries that are not absolute are left
// out: the current folder must not decide which program runs.
std::vector<path> SearchPathFolders();

}  // namespace tb::platform
