#!/bin/sh
# What converting several files at once costs the program itself in memory: the peak resident size
# (VmHWM) of the tesselbrook-cli process, not of its encoders, with --jobs 1 and with --jobs MANY,
# on FILES generated 720p sources. The peak is read from the process's own /proc entry while it
# runs (the entry goes when it ends); /usr/bin/time's %M would count the largest encoder instead.
# The two take turns; the medians of RUNS each are printed.
#   bench/files_at_once_memory.sh [BUILD-FOLDER]
#     RUNS=3, FILES=4 sources of LENGTH=2 seconds, MANY=4, PRESET=0
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-3}
files=${FILES:-4}
length=${LENGTH:-2}
many=${MANY:-4}
preset=${PRESET:-0}
. "$(dirname "$0")/generated_sources.sh"
make_sources "$files" "$length"
set -- "$work"/source*.mp4

# The program's peak resident size in kB over one batch: peak JOBS FILE...
peak() {
  with_jobs=$1
  shift
  rm -rf "$work/out"
  mkdir "$work/out"
  TMPDIR="$work" "$build/bin/tesselbrook-cli" --preset "$preset" --jobs "$with_jobs" \
    --output "$work/out" "$@" >/dev/null 2>&1 &
  program=$!
  highest=0
  # VmHWM only grows: the last reading before the end is the peak, give or take the last 20 ms.
  while seen=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program/status" 2>/dev/null) &&
    [ -n "$seen" ]; do
    highest=$seen
    sleep 0.02
  done
  wait "$program" || { echo "tesselbrook-cli failed (--jobs $with_jobs)" >&2; exit 1; }
  echo "$highest"
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/one.txt"
: > "$work/many.txt"
i=0
while [ "$i" -lt "$runs" ]; do
  peak 1 "$@" >> "$work/one.txt"
  peak "$many" "$@" >> "$work/many.txt"
  i=$((i + 1))
done
awk -v one="$(median "$work/one.txt")" -v many="$(median "$work/many.txt")" -v n="$many" \
  -v files="$files" -v runs="$runs" -v preset="$preset" \
  'BEGIN { printf "tesselbrook-cli peak resident size, %d sources, preset %d, medians of %d runs:\n", files, preset, runs
           printf "  --jobs 1: %.1f MB   --jobs %d: %.1f MB   (%+.1f MB)\n", one / 1024, n, many / 1024, (many - one) / 1024 }'
