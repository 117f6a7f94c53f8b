// The running program on Windows.

#include "platform/windows_internal.h"
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>

#include "platform/program.h"

namespace tb::platform {

using win::Narrow;

path ProgramFile() {
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) break;
    if (buffer.size() >= win::kLongestPath) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(length);
  // Started through a short (8.3) name, the path holds it; the system reports processes by their
  // long names.
  std::wstring longName(win::kLongestPath, L'\0');
  const DWORD longLength =
      GetLongPathNameW(buffer.c_str(), longName.data(), static_cast<DWORD>(longName.size()));
  if (longLength > 0 && longLength < longName.size()) return longName.substr(0, longLength);
  return buffer;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // The narrow argv holds the ANSI code page's idea of the arguments: read the wide ones.
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int at = 0; at < count; ++at) arguments.push_back(Narrow(words[at]));
  LocalFree(words);
  return arguments;
}

std::vector<path> NamedPaths(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::vector<path>(argv + std::min(argc, 1), argv + argc);
  std::vector<path> named(words + std::min(count, 1), words + count);
  LocalFree(words);
  return named;
}

std::string EncoderFileName() {
  return "ffmpeg.exe";
}

std::vector<path> SearchPathFolders() {
  const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring searchPath(length, L'\0');
  if (length == 0 || GetEnvironmentVariableW(L"PATH", searchPath.data(), length) != length - 1) {
    return {};
  }
  searchPath.pop_back();
  std::vector<path> folders;
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(L';', start);
    if (end == std::wstring::npos) end = searchPath.size();
    std::wstring entry = searchPath.substr(start, end - start);
    // An entry may stand in double quotes, to hold a semicolon.
    if (entry.size() >= 2 && entry.front() == L'"' && entry.back() == L'"') {
      entry = entry.substr(1, entry.size() - 2);
    }
    if (path(entry).is_absolute()) folders.emplace_back(entry);
    start = end + 1;
  }
  return folders;
}

}  // namespace tb::platform
