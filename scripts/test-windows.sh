#!/bin/sh
# Builds the Windows programs and their tests with mingw-w64 and runs the whole suite under Wine,
# in a Wine prefix of its own (so the settings tests meet a fresh registry), removed afterwards.
#   scripts/test-windows.sh [BUILD-FOLDER]        (default: build-win)
# Needs Debian's g++-mingw-w64-x86-64-posix, wine, wine64, googletest, cmake and ninja-build.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source/build-win}
jobs=${JOBS:-2}
wine=$(command -v wine || echo /usr/lib/wine/wine64)
# Wine without address-space randomisation (see scripts/run-under-wine.sh).
command -v setarch >/dev/null && wine="setarch $(uname -m) -R $wine"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchain-mingw64.cmake"
cmake --build "$build" -j "$jobs"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tesselbrook-wine.XXXXXX")
# Wine's own messages off; no offer to install its .NET and HTML engines into the new prefix.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
# Wine links the user's folders (Videos among them) to the home folder: one of the prefix's own,
# so that nothing run here writes among the user's files.
HOME=$WINEPREFIX/home
XDG_CONFIG_HOME=$HOME/.config
export HOME XDG_CONFIG_HOME
stop_wine() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  # The server may still be saving the registry as it goes.
  rm -rf "$WINEPREFIX" 2>/dev/null || { sleep 2 && rm -rf "$WINEPREFIX"; } || true
}
trap stop_wine EXIT
trap 'exit 130' INT TERM

# The prefix made and settled (its first server gone), then one Wine server for the whole suite
# instead of one per test program, with Wine's services started before the first test and
# outside ctest's output pipes.
mkdir -p "$HOME"
$wine wineboot -i >/dev/null 2>&1 </dev/null
"$wineserver" -w
"$wineserver" -p
$wine cmd /c exit >/dev/null 2>&1 </dev/null

ctest --test-dir "$build" -j "$jobs" --output-on-failure
