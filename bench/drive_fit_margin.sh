#!/bin/sh
# What a film fitted to a FAT drive's 4 GB gives up, and how far its file may pass the size that
# its rates promise: a source of SECONDS seconds (a moving, grainy picture and a tone, the hard
# case for the encoder's rate control) converted with the preset's very command at shares of the
# preset's video rate (the peak rate and the buffer lowered alike, as the program does). For each
# share: the file's size against its expected size (duration × video and sound rates), and the
# picture's SSIM against the source (made at the preset's frame).
#   bench/drive_fit_margin.sh BUILD-FOLDER [PRESET] [SECONDS] [ENCODER]
#   (default: preset 0, PS3 HD 1080p; 20 seconds; the system's ffmpeg)
set -eu
build=$1
preset=${2:-0}
seconds=${3:-20}
encoder=${4:-$(command -v ffmpeg)}
work=$(mktemp -d "${TMPDIR:-/tmp}/tesselbrook-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$build/bench/encoder_commands" "$encoder" "$preset" "$work" "$work/log" "$work/source.mkv" \
  > "$work/preset.sh"
video=$(sed -n "s/.*'-b:v' '\([0-9]*\)'.*/\1/p" "$work/preset.sh")
peak=$(sed -n "s/.*'-maxrate' '\([0-9]*\)'.*/\1/p" "$work/preset.sh")
buffer=$(sed -n "s/.*'-bufsize' '\([0-9]*\)'.*/\1/p" "$work/preset.sh")
sound=$(sed -n "s/.*'-b:a' '\([0-9]*\)'.*/\1/p" "$work/preset.sh")
size=$(sed -n "s/.*'-s' '\([0-9x]*\)'.*/\1/p" "$work/preset.sh")
# The source has the preset's frame, so that a long one stays cheap for the small presets.
"$encoder" -v error -f lavfi -i "testsrc2=duration=$seconds:size=$size:rate=25,noise=alls=12:allf=t" \
  -f lavfi -i "sine=duration=$seconds" -c:v mpeg4 -q:v 2 -c:a aac "$work/source.mkv"

for share in 100 80 70 60 50; do
  rate=$((video * share / 100))
  sed -e "s/'-b:v' '$video'/'-b:v' '$rate'/" \
    -e "s/'-maxrate' '$peak'/'-maxrate' '$((peak * share / 100))'/" \
    -e "s/'-bufsize' '$buffer'/'-bufsize' '$((buffer * share / 100))'/" "$work/preset.sh" \
    > "$work/share.sh"
  sh "$work/share.sh"
  output=$(ls "$work"/Converted-*.mp4)
  bytes=$(stat -c %s "$output")
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$output")
  ssim=$("$encoder" -nostats -i "$output" -i "$work/source.mkv" -filter_complex \
    "[1:v]scale=$size,setsar=1[reference];[0:v]setsar=1[converted];[converted][reference]ssim" \
    -f null - 2>&1 | sed -n 's/.*SSIM.* All:\([0-9.]*\).*/\1/p')
  awk -v share="$share" -v rate="$rate" -v sound="$sound" -v bytes="$bytes" \
    -v duration="$duration" -v ssim="$ssim" 'BEGIN {
      expected = duration * (rate + sound) / 8
      printf "%3d %%: %.2f Mbit/s, size %.3f of the expected, SSIM %s\n", share, rate / 1e6,
        bytes / expected, ssim
    }'
  rm -f "$output"
done
