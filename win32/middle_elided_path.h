#pragma once
// A path shortened to a width by leaving out the middle: its start, "...", and its file name, as a
// list column shows it. Two files deep in one folder differ in their names, which the list's own
// ellipsis at the end would cut off.

#include <windows.h>

#include <string>

namespace tb::win32 {

// The path as the device context's font draws it within the width: whole when it fits; else as
// much of its start as fits before "..." and the last separator with the name; a name too wide on
// its own keeps its start, then "...".
std::wstring MiddleElidedPath(HDC dc, const std::wstring& path, int width);

}  // namespace tb::win32
