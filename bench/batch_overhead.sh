#!/bin/sh
# Batch overhead: ten one-second clips with the PSP preset, through tesselbrook-cli and through a
# plain shell loop running the very same encoder commands, side by side with hyperfine.
#   bench/batch_overhead.sh [BUILD-FOLDER]
set -eu
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"

for n in 01 02 03 04 05 06 07 08 09 10; do
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc=duration=1:size=320x240:rate=25" \
    -f lavfi -i "sine=frequency=440:duration=1" -c:v mpeg4 -c:a mp2 "$work/clip$n.avi"
done
set -- "$work"/clip*.avi

"$build/bench/encoder_commands" "$build/bin/ffmpeg/ffmpeg" 4 "$work/out" "$work/loop.log" "$@" \
  > "$work/loop.sh"

hyperfine --warmup 1 --runs "${RUNS:-5}" --export-json "$work/result.json" \
  -n tesselbrook-cli "TMPDIR='$work' '$build/bin/tesselbrook-cli' --preset 4 --output '$work/out' $*" \
  -n "shell loop" "sh '$work/loop.sh'"

# The ratio of the two means.
grep '"mean"' "$work/result.json" | sed 's/[^0-9.]//g' | {
  read -r cli
  read -r loop
  awk -v cli="$cli" -v loop="$loop" \
    'BEGIN { printf "tesselbrook-cli / shell loop = %.3f (%.3f s / %.3f s)\n", cli / loop, cli, loop }'
}
