#!/bin/sh
# Draws the main window (in the middle of a batch, with sample rows) and the settings dialog into
# docs/main-window.png and docs/settings-dialog.png, without a display.
# Usage: scripts/render-windows.sh [BUILD_FOLDER]   (default: build-ui, configured if missing)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-ui"}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target tesselbrook_render_windows -j 2
QT_QPA_PLATFORM=offscreen "$build/tools/tesselbrook_render_windows" "$root/docs"
