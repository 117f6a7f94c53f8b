#!/bin/sh
# Batch overhead: ten one-second clips with the PSP preset, through tesselbrook-cli and through a
# plain shell loop running the very same encoder commands. The two take turns, run after run, so
# that the machine's ups and downs meet both alike; the medians are compared.
#   bench/batch_overhead.sh [BUILD-FOLDER]      (RUNS=20 by default)
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"

for n in 01 02 03 04 05 06 07 08 09 10; do
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc=duration=1:size=320x240:rate=25" \
    -f lavfi -i "sine=frequency=440:duration=1" -c:v mpeg4 -c:a mp2 "$work/clip$n.avi"
done
set -- "$work"/clip*.avi

# The encoder that tesselbrook-cli finds too: the first on the search path.
"$build/bench/encoder_commands" "$(command -v ffmpeg)" 4 "$work/out" "$work/loop.log" "$@" \
  > "$work/loop.sh"

now() { date +%s%N; }
cli() { TMPDIR="$work" "$build/bin/tesselbrook-cli" --preset 4 --output "$work/out" "$@" >/dev/null 2>&1; }
loop() { sh "$work/loop.sh" >/dev/null 2>&1; }

cli "$@"  # warm-up
loop
: > "$work/cli.txt"
: > "$work/loop.txt"
i=0
while [ "$i" -lt "$runs" ]; do
  start=$(now); cli "$@"; echo $(( $(now) - start )) >> "$work/cli.txt"
  start=$(now); loop; echo $(( $(now) - start )) >> "$work/loop.txt"
  i=$((i + 1))
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
awk -v cli="$(median "$work/cli.txt")" -v loop="$(median "$work/loop.txt")" -v runs="$runs" \
  'BEGIN { printf "tesselbrook-cli / shell loop = %.3f (medians of %d runs each: %.3f s / %.3f s)\n",
           cli / loop, runs, cli / 1e9, loop / 1e9 }'
