# Sourced by the benchmark scripts: the encoder that tesselbrook-cli finds too (the one beside the
# program, else the first on the search path), a work folder removed at the end, and sources made
# as a camera or a download gives them: H.264 with AAC sound, a moving picture.
# Needs $build set first.
encoder=$build/bin/ffmpeg/ffmpeg
[ -x "$encoder" ] || encoder=$(command -v ffmpeg)
work=$(mktemp -d "${TMPDIR:-/tmp}/tesselbrook-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# make_source NAME SIZE SECONDS TONE: writes $work/NAME.mp4, its sound a tone of TONE Hz.
make_source() {
  "$encoder" -v error -f lavfi -i "testsrc2=duration=$3:size=$2:rate=30" \
    -f lavfi -i "sine=frequency=$4:duration=$3" -c:v libx264 -preset veryfast -crf 20 \
    -pix_fmt yuv420p -c:a aac -b:a 128k "$work/$1.mp4"
}

# make_sources COUNT SECONDS: $work/source1.mp4 … at 720p, each with a tone of its own.
make_sources() {
  n=1
  while [ "$n" -le "$1" ]; do
    make_source "source$n" 1280x720 "$2" $((300 + 50 * n))
    n=$((n + 1))
  done
}
