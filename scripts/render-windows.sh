#!/bin/sh
# Draws the main window (in the middle of a batch, with sample rows) and the settings dialog into
# docs/main-window.png and docs/settings-dialog.png, without a display; then the same two windows
# of the Windows program, shown under Wine on a virtual display, into
# docs/main-window-windows.png and docs/settings-dialog-windows.png.
# Usage: scripts/render-windows.sh [BUILD_FOLDER [WINDOWS_BUILD_FOLDER]]
#        (default: build-qt and build-win, configured if missing)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-qt"}
build_win=${2:-"$root/build-win"}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target tesselbrook_render_windows -j 2
QT_QPA_PLATFORM=offscreen "$build/tools/tesselbrook_render_windows" "$root/docs"

# The screenshot tools: xwd takes a window, ImageMagick turns it into PNG.
if ! command -v xwd >/dev/null || ! command -v Xvfb >/dev/null || ! convert -version 2>/dev/null | grep -q ImageMagick; then
  apt-get install -y --no-install-recommends x11-apps xvfb imagemagick
fi
[ -f "$build_win/CMakeCache.txt" ] || cmake -S "$root" -B "$build_win" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake"
cmake --build "$build_win" --target tesselbrook_render_window -j 2
session=$(mktemp -d "${TMPDIR:-/tmp}/tesselbrook-render.XXXXXX")
wine_display=1
. "$root/scripts/wine-session.sh"
signals=$session/signals
mkdir -p "$signals"
$wine "$build_win/tools/tesselbrook_render_window.exe" "$signals" >/dev/null 2>&1 </dev/null &
shown=$!
tries=0
until [ -f "$signals/ready" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 300 ] && kill -0 "$shown" 2>/dev/null || { echo "the windows did not show" >&2; exit 1; }
  sleep 0.1
done
for window in "Tesselbrook v1.0:main-window-windows.png" "Settings:settings-dialog-windows.png"; do
  xwd -silent -name "${window%%:*}" | convert xwd:- "$root/docs/${window#*:}"
  echo "wrote $root/docs/${window#*:}"
done
touch "$signals/done"
wait "$shown"
