#!/bin/bash
# tesselbrook-cli with a given FFmpeg beside it converts sources of many kinds (containers, codecs,
# frame rates, interlaced, anamorphic, upright, several sound tracks, subtitles, no sound, sound
# that starts late) with every preset, and each output is checked: H.264 Main at the preset's
# level, the preset's frame, frame rate and pixel shape, stereo AAC at the preset's rate, the
# source's duration within 0.2 s, and the sound in sync with the picture. Every source flashes
# white and beeps at the same moments (0.5 s, 1.5 s, ...); in the output each flash must have its
# beep within one frame of the output and one of the source, and both tracks must start together.
#   scripts/check-conversions.sh BUILD-FOLDER FFMPEG-FOLDER
# FFMPEG-FOLDER holds the ffmpeg under test. The sources are made, and the outputs looked at, by
# the system's ffmpeg and ffprobe (Debian's has every encoder and filter needed for that).
# Knobs: PRESETS="0 1 2 3 4 5", SOURCES (names from the list below), LENGTH=4 (seconds),
# KEEP=FOLDER (keeps sources, outputs and logs there). Prints one line per conversion and ends
# with 1 when any failed.
set -euo pipefail
build=$(cd "$1" && pwd)
encoder_folder=$(cd "$2" && pwd)
presets=${PRESETS:-0 1 2 3 4 5}
length=${LENGTH:-4}
all_sources="phone-1080p30 camcorder-1080i25 dvd-pal-16x9 xvid-ntsc film-23.976 web-vp9
  upright-phone hd-60fps old-flash windows-media late-sound no-sound camcorder-dv theora hevc
  mjpeg-camera prores"
sources=${SOURCES:-$all_sources}

fail() {
  echo "check-conversions: $*" >&2
  exit 2
}
[ -x "$build/bin/tesselbrook-cli" ] || fail "no tesselbrook-cli in $build/bin"
[ -x "$encoder_folder/ffmpeg" ] || fail "no ffmpeg in $encoder_folder"
maker=/usr/bin/ffmpeg
looker=/usr/bin/ffprobe
[ -x "$maker" ] && [ -x "$looker" ] || fail "the system's ffmpeg and ffprobe are needed"

if [ -n "${KEEP:-}" ]; then
  work=$(mkdir -p "$KEEP" && cd "$KEEP" && pwd)
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
# The program with the encoder under test beside it, and settings and logs of its own.
mkdir -p "$work/program/ffmpeg" "$work/sources" "$work/home" "$work/tmp"
cp "$build/bin/tesselbrook-cli" "$work/program/"
cp "$encoder_folder/ffmpeg" "$work/program/ffmpeg/ffmpeg"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp"
echo "Encoder under test: $("$work/program/ffmpeg/ffmpeg" -hide_banner -version | head -n 1)"

# The picture: moving colours, darkened, with a white flash of a tenth of a second at every half
# second past a whole one. The sound: a tone at those very moments, in steps of a millisecond.
flashes="lutyuv=y=val*0.6,drawbox=enable='lt(mod(t+0.5,1),0.1)':color=white:t=fill"
picture() { echo "testsrc2=size=$1:rate=$2:duration=$length,$flashes${3:+,$3}"; }
# A tone at a sample rate, for a length, that begins after a delay (the delay is not in it: the
# source places it later).
beeps() {
  local rate=$1 seconds=${2:-$length} delay=${3:-0}
  echo "sine=frequency=1000:sample_rate=$rate:duration=$seconds,asetnsamples=n=$((rate / 1000)),volume=enable='gte(mod(t+$delay+0.5,1),0.1)':volume=0"
}

make_source() {
  local name=$1
  local file
  shift
  case $name in
    phone-1080p30) file="phone 1080p30.mp4"
      set -- -f lavfi -i "$(picture 1920x1080 30)" -f lavfi -i "$(beeps 48000)" \
        -c:v libx264 -preset ultrafast -c:a aac ;;
    camcorder-1080i25) file="camcorder 1080i25.mts"
      set -- -f lavfi -i "$(picture 1920x1080 50 tinterlace=mode=interleave_top,setfield=tff)" \
        -f lavfi -i "$(beeps 48000)" -c:v libx264 -preset ultrafast -flags +ilme+ildct \
        -x264-params tff=1 -c:a ac3 -ac 6 ;;
    dvd-pal-16x9) file="dvd pal 16x9.vob"
      set -- -f lavfi -i "$(picture 1024x576 50 scale=720:576,tinterlace=mode=interleave_top,setfield=tff)" \
        -f lavfi -i "$(beeps 48000)" -map 0:v -map 1:a -map 1:a -c:v mpeg2video -b:v 6M \
        -flags +ilme+ildct -top 1 -aspect 16:9 -c:a:0 ac3 -c:a:1 mp2 -f vob ;;
    xvid-ntsc) file="xvid ntsc.avi"
      set -- -f lavfi -i "$(picture 640x480 30000/1001)" -f lavfi -i "$(beeps 44100)" \
        -c:v mpeg4 -vtag XVID -q:v 4 -c:a libmp3lame -b:a 160k ;;
    film-23.976) file="film 23.976 5.1.mkv"
      printf '1\n00:00:00,500 --> 00:00:02,000\nA subtitle\n' >"$work/sources/film.srt"
      set -- -f lavfi -i "$(picture 1280x536 24000/1001)" -f lavfi -i "$(beeps 48000)" \
        -f lavfi -i "sine=frequency=300:duration=$length" -i "$work/sources/film.srt" \
        -map 0:v -map 1:a -map 2:a -map 3:s -c:v libx264 -preset ultrafast -c:a:0 eac3 -ac:a:0 6 \
        -c:a:1 libvorbis -c:s srt ;;
    web-vp9) file="web vp9.webm"
      set -- -f lavfi -i "$(picture 640x360 30)" -f lavfi -i "$(beeps 48000)" -c:v libvpx-vp9 \
        -deadline realtime -cpu-used 8 -b:v 1M -c:a libopus ;;
    upright-phone) file="upright phone.mov"
      # Stored lying, shown upright by its rotation.
      set -- -f lavfi -i "$(picture 1920x1080 30)" -f lavfi -i "$(beeps 48000)" \
        -c:v libx264 -preset ultrafast -c:a aac -metadata:s:v:0 rotate=90 ;;
    hd-60fps) file="hd 60fps.mp4"
      set -- -f lavfi -i "$(picture 1280x720 60)" -f lavfi -i "$(beeps 48000)" \
        -c:v libx264 -preset ultrafast -c:a aac ;;
    old-flash) file="old flash.flv"
      set -- -f lavfi -i "$(picture 320x240 25)" -f lavfi -i "$(beeps 22050)" -c:v flv \
        -q:v 5 -c:a libmp3lame -ac 1 ;;
    windows-media) file="windows media.wmv"
      set -- -f lavfi -i "$(picture 640x480 25)" -f lavfi -i "$(beeps 44100)" -c:v wmv2 \
        -b:v 2M -c:a wmav2 -ac 2 ;;
    late-sound) file="late sound.mkv"
      set -- -f lavfi -i "$(picture 640x480 25)" -itsoffset 0.5 -f lavfi \
        -i "$(beeps 48000 "$(awk -v l="$length" 'BEGIN { print l - 0.5 }')" 0.5)" \
        -c:v mpeg4 -q:v 4 -c:a aac ;;
    no-sound) file="no sound.mp4"
      set -- -f lavfi -i "$(picture 640x480 30)" -c:v libx264 -preset ultrafast ;;
    camcorder-dv) file="camcorder dv.dv"
      set -- -f lavfi -i "$(picture 720x576 50 tinterlace=mode=interleave_bottom,setfield=bff)" \
        -f lavfi -i "$(beeps 48000)" -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -f dv ;;
    theora) file="theora.ogv"
      set -- -f lavfi -i "$(picture 480x360 25)" -f lavfi -i "$(beeps 44100)" -c:v libtheora \
        -q:v 7 -c:a libvorbis ;;
    hevc) file="hevc 720p.mkv"
      set -- -f lavfi -i "$(picture 1280x720 30)" -f lavfi -i "$(beeps 48000)" -c:v libx265 \
        -preset ultrafast -x265-params log-level=error -c:a flac ;;
    mjpeg-camera) file="mjpeg camera.avi"
      set -- -f lavfi -i "$(picture 640x480 30)" -f lavfi -i "$(beeps 8000)" -c:v mjpeg \
        -q:v 4 -pix_fmt yuvj422p -c:a pcm_u8 ;;
    prores) file="prores.mov"
      set -- -f lavfi -i "$(picture 1280x720 25)" -f lavfi -i "$(beeps 48000)" -c:v prores_ks \
        -profile:v 0 -c:a pcm_s24le ;;
    *) fail "no source called $name" ;;
  esac
  "$maker" -hide_banner -loglevel error -y "$@" "$work/sources/$file" ||
    fail "cannot make the source $name"
  echo "$work/sources/$file"
}

# The preset's frame, frame rate, pixel shape, level and sample rate, as ffprobe tells them.
expected() {
  case $1 in
    0) echo "1920 1080 3001/100 1:1 40 48000" ;;
    1) echo "1280 720 3001/100 1:1 32 48000" ;;
    2) echo "720 576 25/1 16:15 30 44100" ;;
    3) echo "720 480 2997/100 8:9 30 44100" ;;
    4) echo "480 272 2997/100 1:1 30 44100" ;;
    5) echo "960 544 2997/100 1:1 31 44100" ;;
  esac
}

# "key=value" lines of one stream ("v" or "a") and of the file.
stream_facts() {
  "$looker" -v error -select_streams "$2" -show_entries "stream=codec_name,profile,level,width,height,r_frame_rate,sample_aspect_ratio,sample_rate,channels,start_time,duration:format=duration" \
    -of default=noprint_wrappers=1 "$1"
}
fact() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }
frame_rate() { awk -v r="$1" 'BEGIN { split(r, f, "/"); print (f[2] ? f[1] / f[2] : f[1]) }'; }

# When each flash begins: the frames whose brightness crosses the middle between the darkest and
# the brightest frame, going up.
flash_times() {
  "$maker" -v error -i "$1" -an -vf "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-" \
    -f null - | awk '
      /pts_time:/ { sub(/.*pts_time:/, ""); t = $1 }
      /YAVG=/ { sub(/.*YAVG=/, ""); n++; time[n] = t; y[n] = $1
                if (n == 1 || $1 < low) low = $1; if (n == 1 || $1 > high) high = $1 }
      END { if (high - low < 15) exit
            middle = (low + high) / 2
            for (i = 1; i <= n; i++) if (y[i] > middle && (i == 1 || y[i - 1] <= middle)) print time[i] }'
}
# When each beep begins: where a silence ends.
beep_times() {
  "$maker" -hide_banner -nostats -i "$1" -vn -af silencedetect=n=-30dB:d=0.05 -f null - 2>&1 |
    sed -n 's/.*silence_end: \([0-9.]*\).*/\1/p'
}

# The largest gap between a flash and its nearest beep, or what is wrong with them.
sync_gap() {
  awk -v limit="$2" '
    function size(x) { return x < 0 ? -x : x }
    NR == FNR { if ($1 != "") beep[++beeps] = $1; next }
    $1 != "" {
      flashes++; gap = ""
      for (i = 1; i <= beeps; i++) if (gap == "" || size(beep[i] - $1) < size(gap)) gap = beep[i] - $1
      if (gap == "") { printf "no beep for the flash at %.3f s; ", $1; next }
      if (size(gap) > limit) printf "the flash at %.3f s has its beep %+.3f s off; ", $1, gap
      if (size(gap) > worst) worst = size(gap)
    }
    END { if (flashes < 2) printf "%d flashes seen; ", flashes; printf "@%.3f", worst }' \
    <(beep_times "$1") <(flash_times "$1")
}

# Checks one output against its source and preset. Prints the worst gap between flash and beep
# ("-" for a silent source), a tab, and what is wrong ("; " between), empty when all is well.
check_output() {
  local source=$1 output=$2 preset=$3 silent=$4
  local width height rate aspect level sample_rate
  read -r width height rate aspect level sample_rate <<<"$(expected "$preset")"
  local video audio source_duration problems=()
  video=$(stream_facts "$output" v)
  audio=$(stream_facts "$output" a)
  source_duration=$("$looker" -v error -show_entries format=duration -of csv=p=0 "$source")
  [ "$(fact codec_name "$video")" = h264 ] || problems+=("video $(fact codec_name "$video")")
  [ "$(fact profile "$video")" = Main ] || problems+=("profile $(fact profile "$video")")
  [ "$(fact level "$video")" = "$level" ] || problems+=("level $(fact level "$video")")
  [ "$(fact width "$video")x$(fact height "$video")" = "${width}x$height" ] ||
    problems+=("frame $(fact width "$video")x$(fact height "$video")")
  [ "$(fact r_frame_rate "$video")" = "$rate" ] || problems+=("rate $(fact r_frame_rate "$video")")
  [ "$(fact sample_aspect_ratio "$video")" = "$aspect" ] ||
    problems+=("pixels $(fact sample_aspect_ratio "$video")")
  [ "$(fact codec_name "$audio")" = aac ] || problems+=("sound $(fact codec_name "$audio")")
  [ "$(fact channels "$audio")" = 2 ] || problems+=("channels $(fact channels "$audio")")
  [ "$(fact sample_rate "$audio")" = "$sample_rate" ] ||
    problems+=("sample rate $(fact sample_rate "$audio")")
  # The file, the picture and the sound each as long as the source; both tracks start together.
  local frame
  frame=$(awk -v r="$(frame_rate "$rate")" 'BEGIN { print 1 / r }')
  problems+=("$(awk -v s="$source_duration" -v v="$(fact duration "$video")" \
    -v a="$(fact duration "$audio")" \
    -v file="$("$looker" -v error -show_entries format=duration -of csv=p=0 "$output")" \
    -v vs="$(fact start_time "$video")" -v as="$(fact start_time "$audio")" -v frame="$frame" '
    function off(x, y) { return x > y ? x - y : y - x }
    BEGIN {
      if (off(file, s) > 0.2) printf "the file lasts %.3f s of %.3f; ", file, s
      if (off(v, s) > 0.2) printf "the picture lasts %.3f s of %.3f; ", v, s
      if (off(a, s) > 0.2) printf "the sound lasts %.3f s of %.3f; ", a, s
      if (off(vs, as) > frame) printf "the picture starts at %.3f s, the sound at %.3f; ", vs, as
    }')")
  local worst=-
  if [ "$silent" = no ]; then
    # Each flash's beep within a frame of the output and one of the source.
    local source_rate limit sync
    source_rate=$("$looker" -v error -select_streams v:0 -show_entries stream=r_frame_rate \
      -of csv=p=0 "$source")
    limit=$(awk -v f="$frame" -v r="$(frame_rate "$source_rate")" 'BEGIN { print f + 1 / r }')
    sync=$(sync_gap "$output" "$limit")
    worst=${sync##*@}
    problems+=("${sync%@*}")
  fi
  local text="" problem
  for problem in "${problems[@]}"; do
    problem=${problem%; }
    [ -z "$problem" ] || text+="${problem%;}; "
  done
  printf '%s\t%s\n' "$worst" "${text%; }"
}

echo "Making the sources ($length s each)"
declare -A source_file
for name in $sources; do
  source_file[$name]=$(make_source "$name")
done

failed=0
total=0
printf '%-7s %-18s %-9s %-22s %s\n' preset source result "picture/sound (s)" "worst sync (s)"
for preset in $presets; do
  out="$work/out-$preset"
  logs="$work/logs-$preset"
  mkdir -p "$out" "$logs"
  files=()
  for name in $sources; do files+=("${source_file[$name]}"); done
  results=$("$work/program/tesselbrook-cli" --preset "$preset" --jobs 1 --output "$out" \
    --keep-logs "$logs" -- "${files[@]}" 2>/dev/null) || true
  for name in $sources; do
    total=$((total + 1))
    source=${source_file[$name]}
    line=$(awk -F '\t' -v s="$source" '$1 == s' <<<"$results")
    status=$(cut -f 2 <<<"$line")
    output=$(cut -f 3 <<<"$line")
    if [ "$status" != Converted ]; then
      failed=$((failed + 1))
      printf '%-7s %-18s %-9s %s\n' "$preset" "$name" FAILED "${status:-no line}"
      continue
    fi
    silent=no
    [ "$name" != no-sound ] || silent=yes
    IFS=$'\t' read -r worst problems <<<"$(check_output "$source" "$output" "$preset" "$silent")"
    lengths=$("$looker" -v error -show_entries stream=duration -of csv=p=0 "$output" | paste -sd/)
    if [ -n "$problems" ]; then
      failed=$((failed + 1))
      printf '%-7s %-18s %-9s %-22s %s\n' "$preset" "$name" FAILED "$lengths" "$worst: $problems"
    else
      printf '%-7s %-18s %-9s %-22s %s\n' "$preset" "$name" ok "$lengths" "$worst"
    fi
  done
done
echo "$((total - failed)) of $total conversions passed every check"
[ "$failed" -eq 0 ]
