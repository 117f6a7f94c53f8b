#!/bin/sh
# How often tesselbrook-cli.exe's main thread wakes up under Wine while an encoder works: the
# stand-in plays a long conversion that reports its progress twice a second, as the encoder does,
# and the voluntary context switches of the program's thread are read from /proc over 10 s.
#   bench/wakeups_wine.sh [BUILD-FOLDER]       (default: build-win, see scripts/test-windows.sh)
set -eu
build=$(cd "${1:-build-win}" && pwd)
work=$(mktemp -d)
session=$work
. "$(dirname "$0")/../scripts/wine-session.sh"

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

mkdir -p "$work/program/ffmpeg" "$work/out"
cp "$build/bin/tesselbrook-cli.exe" "$work/program/"
cp "$build/tests/stand_in_encoder.exe" "$work/program/ffmpeg/ffmpeg.exe"
{
  echo "say   Duration: 00:01:00.00, start: 0.000000, bitrate: 900 kb/s"
  for second in $(seq 1 40); do echo "progress $second"; echo "sleep 500"; done
  echo "output 6000"
} > "$work/program/ffmpeg/script.txt"
echo "not really a video" > "$work/long.avi"

$wine "$(windows_path "$work/program/tesselbrook-cli.exe")" --output "$(windows_path "$work/out")" \
  "$(windows_path "$work/long.avi")" >/dev/null 2>&1 &
sleep 5
# The Windows program's own process, among Wine's.
pid=$(pgrep -f 'tesselbrook-cli.exe' | head -1)
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
before=$(switches "$pid")
sleep 10
after=$(switches "$pid")
echo "tesselbrook-cli.exe under Wine while the encoder works: $(( (after - before) / 10 )) wake-ups a second"
wait
