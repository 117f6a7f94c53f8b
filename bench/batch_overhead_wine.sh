#!/bin/sh
# Batch overhead of the Windows build, under Wine: ten clips through tesselbrook-cli.exe and
# through encoder_loop.exe, which runs the very same encoder commands back to back with nothing
# else, side by side with hyperfine. Debian has no Windows FFmpeg, so the encoder is the stand-in,
# scripted to take about 0.3 s per clip as a short clip would.
#   bench/batch_overhead_wine.sh [BUILD-FOLDER]       (default: build-win, see scripts/test-windows.sh)
set -eu
build=$(cd "${1:-build-win}" && pwd)
work=$(mktemp -d)
session=$work
. "$(dirname "$0")/../scripts/wine-session.sh"

# Wine shows the root of the Linux file system as drive Z:.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

mkdir -p "$work/program/ffmpeg" "$work/out" "$work/clips"
cp "$build/bin/tesselbrook-cli.exe" "$work/program/"
cp "$build/tests/stand_in_encoder.exe" "$work/program/ffmpeg/ffmpeg.exe"
cp "$build/bench/encoder_loop.exe" "$work/"
printf '%s\n' "say   Duration: 00:00:01.00, start: 0.000000, bitrate: 900 kb/s" "sleep 100" \
  "progress 0" "sleep 100" "progress 1" "sleep 100" "output 6000" > "$work/program/ffmpeg/script.txt"
clips=""
for n in 01 02 03 04 05 06 07 08 09 10; do
  echo "not really a video" > "$work/clips/clip$n.avi"
  clips="$clips '$(windows_path "$work/clips/clip$n.avi")'"
done
encoder=$(windows_path "$work/program/ffmpeg/ffmpeg.exe")
out=$(windows_path "$work/out")

hyperfine --warmup 1 --runs "${RUNS:-5}" --export-json "$work/result.json" \
  -n tesselbrook-cli.exe \
  "$wine '$(windows_path "$work/program/tesselbrook-cli.exe")' --preset 4 --output '$out' $clips" \
  -n "encoder loop" \
  "$wine '$(windows_path "$work/encoder_loop.exe")' '$encoder' 4 '$out' \
'$(windows_path "$work/loop.log")' $clips"

# The ratio of the two means, and what the program adds per file.
grep '"mean"' "$work/result.json" | sed 's/[^0-9.]//g' | {
  read -r cli
  read -r loop
  awk -v cli="$cli" -v loop="$loop" 'BEGIN {
    printf "tesselbrook-cli.exe / encoder loop = %.3f (%.3f s / %.3f s), %.1f ms more per file\n",
      cli / loop, cli, loop, (cli - loop) * 100 }'
}
