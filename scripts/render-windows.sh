#!/bin/sh
# Draws the windows with a sample batch, without a display: the main window in the middle of the
# batch and the settings dialog (docs/main-window.png, docs/settings-dialog.png), the main window
# once the batch has finished (docs/main-window-finished.png) and the failed row's tooltip over it
# (docs/row-tooltip.png); then the same of the Windows program, shown under Wine on a virtual
# display and taken from the screen, into the same names ending in -windows.png.
# Usage: scripts/render-windows.sh [BUILD_FOLDER [WINDOWS_BUILD_FOLDER]]
#        (default: build-qt and build-win, configured if missing)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-qt"}
build_win=${2:-"$root/build-win"}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target tesselbrook_render_windows -j 2
QT_QPA_PLATFORM=offscreen "$build/tools/tesselbrook_render_windows" "$root/docs"

# The screenshot tools: xwd takes the screen or a window, xwininfo finds a window by its place,
# ImageMagick cuts the picture out and draws a window over it, as PNG.
if ! command -v xwd >/dev/null || ! command -v xwininfo >/dev/null || ! command -v Xvfb >/dev/null ||
  ! convert -version 2>/dev/null | grep -q ImageMagick; then
  apt-get install -y --no-install-recommends x11-apps x11-utils xvfb imagemagick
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
# The program asks for each picture in turn: a file name and a part of the screen, then the places
# of the windows to draw over it, each taken on its own (the X window of exactly that place).
take_picture() {
  read -r file left top width height
  picture=$root/docs/$file
  xwd -silent -root | convert xwd:- -crop "${width}x${height}+${left}+${top}" +repage "$picture"
  while read -r x y w h; do
    id=$(xwininfo -root -tree | awk -v place="${w}x${h}+${x}+${y}" \
      '{ for (i = 1; i <= NF; i++) if ($i == place) { print $1; exit } }')
    [ -n "$id" ] || { echo "no window at ${w}x${h}+${x}+${y}" >&2; return 1; }
    xwd -silent -id "$id" | convert "$picture" xwd:- -geometry "+$((x - left))+$((y - top))" \
      -composite "$picture"
  done
  echo "wrote $picture"
}
waited=0
while kill -0 "$shown" 2>/dev/null; do
  if [ -f "$signals/picture" ]; then
    tr -d '\r' <"$signals/picture" | take_picture
    rm "$signals/picture"
    waited=0
  fi
  waited=$((waited + 1))
  [ "$waited" -le 600 ] || { echo "the windows did not show" >&2; exit 1; }
  sleep 0.1
done
wait "$shown" || { echo "the windows did not show as they should" >&2; exit 1; }
