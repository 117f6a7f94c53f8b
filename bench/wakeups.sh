#!/bin/sh
# How often the program's main thread wakes up while the encoder converts one long file: the
# voluntary context switches of tesselbrook-cli over 10 s (read from /proc), and the same for the
# window's thread (window_bench, headless).
#   bench/wakeups.sh [BUILD-FOLDER]   (default: build)
set -eu
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"

# Two minutes of a busy picture: longer than the measurement at every preset.
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=duration=120:size=1280x720:rate=30" \
  -f lavfi -i "sine=frequency=440:duration=120" -c:v mpeg4 -q:v 5 -c:a mp2 "$work/long.avi"

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

TMPDIR="$work" "$build/bin/tesselbrook-cli" --preset 0 --output "$work/out" "$work/long.avi" \
  >/dev/null &
cli=$!
sleep 3
before=$(switches $cli)
sleep 10
after=$(switches $cli)
kill -INT $cli
wait $cli 2>/dev/null || true
echo "tesselbrook-cli while the encoder converts: $(( (after - before) / 10 )) wake-ups a second"

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} TMPDIR="$work" \
  "$build/bench/window_bench" --wakeups "$(dirname "$(command -v ffmpeg)")" "$work/long.avi"
