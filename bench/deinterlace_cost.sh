#!/bin/sh
# What the deinterlacer at the head of every preset's filter chain costs: the encoder's processor
# time (user and system) for one conversion with the preset's very command, and with the same
# command without the deinterlacer, on a progressive and on an interlaced 10-second PAL source
# (MPEG-2, as a DVD or a camcorder gives it). The two commands take turns; medians of RUNS each.
#   bench/deinterlace_cost.sh BUILD-FOLDER [PRESET] [RUNS]     (default: preset 2, PS3 PAL; 7 runs)
# Needs /usr/bin/time (Debian's package time).
set -eu
build=$1
preset=${2:-2}
runs=${3:-7}
encoder=$build/bin/ffmpeg/ffmpeg
work=$(mktemp -d "${TMPDIR:-/tmp}/tesselbrook-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

picture="testsrc=duration=10:size=720x576"
"$encoder" -v error -f lavfi -i "$picture:rate=25,scroll=h=0.01" -f lavfi -i sine=duration=10 \
  -c:v mpeg2video -b:v 8M -c:a mp2 "$work/progressive.mpg"
"$encoder" -v error -f lavfi -i "$picture:rate=50,scroll=h=0.01,tinterlace=mode=interleave_top,setfield=tff" \
  -f lavfi -i sine=duration=10 -c:v mpeg2video -flags +ilme+ildct -top 1 -b:v 8M -c:a mp2 \
  "$work/interlaced.mpg"

# Processor seconds of the encoder started by the script's one line.
cpu_seconds() {
  /usr/bin/time -f "%U %S" -o "$work/time" sh "$1"
  awk '{ printf "%.3f\n", $1 + $2 }' "$work/time"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for kind in progressive interlaced; do
  "$build/bench/encoder_commands" "$encoder" "$preset" "$work" "$work/log" \
    "$work/$kind.mpg" > "$work/with.sh"
  sed 's/bwdif=[^,]*,//' "$work/with.sh" > "$work/without.sh"
  : > "$work/with.times"
  : > "$work/without.times"
  run=0
  while [ "$run" -lt "$runs" ]; do
    cpu_seconds "$work/with.sh" >> "$work/with.times"
    cpu_seconds "$work/without.sh" >> "$work/without.times"
    run=$((run + 1))
  done
  with=$(median < "$work/with.times")
  without=$(median < "$work/without.times")
  echo "$kind source, preset $preset: with the deinterlacer ${with} s, without ${without} s," \
    "ratio $(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", a / b }')"
done
