#!/bin/sh
# How many processors one encoder keeps busy: for each of the six presets, one conversion of a
# generated 720p and of a 1080p source with the preset's very command (printed by
# encoder_commands), timed by /usr/bin/time; busy cores = processor time (user + system) / wall
# time. An encoder that keeps every core busy leaves nothing for a second file at once.
#   bench/busy_cores.sh [BUILD-FOLDER]     (LENGTH=8 seconds of video by default; PRESETS="0 1 2 3 4 5")
# Needs /usr/bin/time (Debian's package time). Run it on a quiet machine: another program's load
# shows as fewer busy cores.
set -eu
build=$(cd "${1:-build}" && pwd)
length=${LENGTH:-8}
presets=${PRESETS:-0 1 2 3 4 5}
. "$(dirname "$0")/generated_sources.sh"
mkdir "$work/out"
make_source 720p 1280x720 "$length" 440
make_source 1080p 1920x1080 "$length" 440

# Busy cores of the encoder started by the script's one line.
busy_cores() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" sh "$1"
  awk '{ printf "%.2f (%.1f s wall, %.1f s processor)\n", ($2 + $3) / $1, $1, $2 + $3 }' \
    "$work/time"
}

echo "Busy cores of one encoder, $(nproc) processors, $length s sources (load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-7s %-40s %-40s\n' preset 720p 1080p
for preset in $presets; do
  row=""
  for source in 720p 1080p; do
    "$build/bench/encoder_commands" "$encoder" "$preset" "$work/out" "$work/log" \
      "$work/$source.mp4" > "$work/command.sh"
    rm -f "$work/out"/*
    row="$row$(printf '%-40s ' "$(busy_cores "$work/command.sh")")"
  done
  printf '%-7s %s\n' "$preset" "$row"
done
