#!/bin/sh
# Whether converting several files at once pays: a whole batch's wall time through
# tesselbrook-cli with --jobs 1 and with --jobs MORE, for each preset, on FILES generated 720p
# sources. The two take turns, run after run, so that the machine's ups and downs meet both alike;
# the medians and their ratio are printed (below 1: more at once is faster).
#   bench/files_at_once.sh [BUILD-FOLDER]
#     RUNS=3 runs of each, FILES=4 sources of LENGTH=2 seconds, MORE=2, PRESETS="0 1 2 3 4 5"
# With the defaults it takes five to eight minutes on a quiet two-core machine.
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-3}
files=${FILES:-4}
length=${LENGTH:-2}
more=${MORE:-2}
presets=${PRESETS:-0 1 2 3 4 5}
. "$(dirname "$0")/generated_sources.sh"
make_sources "$files" "$length"
set -- "$work"/source*.mp4

now() { date +%s%N; }
# Nanoseconds the batch of the files took: batch PRESET JOBS FILE...; every run writes into an
# empty folder.
batch() {
  with_preset=$1
  with_jobs=$2
  shift 2
  rm -rf "$work/out"
  mkdir "$work/out"
  start=$(now)
  TMPDIR="$work" "$build/bin/tesselbrook-cli" --preset "$with_preset" --jobs "$with_jobs" \
    --output "$work/out" "$@" >/dev/null 2>&1 ||
    { echo "tesselbrook-cli failed (preset $with_preset, --jobs $with_jobs)" >&2; exit 1; }
  echo $(($(now) - start))
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$files sources of $length s at 720p, $(nproc) processors, medians of $runs runs (load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-7s %-12s %-12s %s\n' preset "--jobs 1" "--jobs $more" "ratio"
for preset in $presets; do
  : > "$work/one.txt"
  : > "$work/more.txt"
  i=0
  while [ "$i" -lt "$runs" ]; do
    batch "$preset" 1 "$@" >> "$work/one.txt"
    batch "$preset" "$more" "$@" >> "$work/more.txt"
    i=$((i + 1))
  done
  awk -v preset="$preset" -v one="$(median "$work/one.txt")" -v more="$(median "$work/more.txt")" \
    'BEGIN { printf "%-7s %-12s %-12s %.3f\n", preset, sprintf("%.2f s", one / 1e9),
             sprintf("%.2f s", more / 1e9), more / one }'
done
