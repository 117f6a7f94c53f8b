#!/bin/sh
# Builds the Windows programs and their tests with mingw-w64 and runs the whole suite under Wine,
# in a Wine prefix of its own (so the settings tests meet a fresh registry), removed afterwards;
# then the release as installed (scripts/test-windows-installed.sh).
#   scripts/test-windows.sh [BUILD-FOLDER]        (default: build-win)
# Needs Debian's g++-mingw-w64-x86-64-posix, wine, wine64, googletest, cmake, ninja-build, xvfb,
# fonts-wine, npm (the bundled FFmpeg and the tests' ffprobe come from the npm registry), nsis,
# ffmpeg and, for the pictures and the chime built on this machine, g++, qt6-base-dev and
# qt6-svg-dev.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source/build-win}
jobs=${JOBS:-2}
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchain-mingw64.cmake"
cmake --build "$build" -j "$jobs"

# The settings tests meet a fresh registry in a Wine prefix of the suite's own.
session=$(mktemp -d "${TMPDIR:-/tmp}/tesselbrook-wine.XXXXXX")
# The window tests show real windows on a virtual display.
wine_display=1
. "$source/scripts/wine-session.sh"

ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error
"$source/scripts/test-windows-installed.sh" "$build"
