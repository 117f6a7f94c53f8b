#!/bin/bash
# The picture a preset gives for the processor time it takes: for each preset and each kind of
# source, one conversion with the preset's very command ("ours"), and with the same command whose
# video encoder's tuning is replaced by each of x264's own presets ("superfast" to "slow"), by the
# tuning the presets had before ("before"), and ours in two passes ("two-pass"): always the same
# frame, bit rate, peak rate and buffer, profile and level. For each: the encoder's processor
# seconds (user + system), its wall time, the video's bit rate, and SSIM and PSNR of the luma
# against the source put through the preset's own filter chain and frame rate.
#   bench/picture_per_cpu.sh [BUILD-FOLDER]
# Knobs: LENGTH=10 (seconds of each source), PRESETS="0 1 2 3 4 5", SOURCES (the kinds below),
# SETTINGS (the list above), OUT=BUILD-FOLDER/bench/picture-per-cpu (where the results go), KEEP=1
# (goes on from OUT's results: measures only what they lack), REPORT_ONLY=1 (only the table and
# the plot, from OUT's results), SAMPLES=0 (leave the sample videos out), NICE=19 (the encoders'
# niceness), SOURCE_FOLDER (keeps the generated sources there for later runs).
# Writes OUT/results.csv, OUT/results.md and OUT/picture-per-cpu.png.
# Needs /usr/bin/time (Debian's package time) and gnuplot (gnuplot-nox). Where opencv-doc is
# installed, its sample videos join the generated sources. Every encoder runs at nice 19: on a
# shared machine the processor seconds stay close to a quiet machine's, the wall time does not.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
length=${LENGTH:-10}
presets=${PRESETS:-0 1 2 3 4 5}
sources=${SOURCES:-detail talking cartoon grain pan dark}
settings=${SETTINGS:-ours superfast veryfast faster fast medium slow two-pass before}
out=${OUT:-$build/bench/picture-per-cpu}
niceness=${NICE:-19}
samples=${SAMPLES:-1}
. "$(dirname "$0")/generated_sources.sh"
probe=${encoder%/*}/ffprobe
[ -x "$probe" ] || probe=$(command -v ffprobe)
mkdir -p "$out"

# Each kind of source, made by FFmpeg's own generators: NAME FRAME-RATE GRAPH (ending in [v]).
source_graph() {
  case $1 in
    # Fine detail everywhere, turning, with camera noise.
    detail) echo "30 testsrc2=s=960x540:r=30,rotate=a=0.25*t:c=0x405060,scale=1920:1080:flags=bicubic,noise=alls=14:allf=t+u[v]" ;;
    # A still background and a soft face that barely moves, as in an interview.
    talking) echo "30 gradients=s=1280x720:r=30:speed=0.002:c0=0x503828:c1=0x88a0b8,format=yuv420p[bg];color=c=0xd8a888:s=320x420:r=30,format=yuva420p,geq=lum='lum(X,Y)':cb='cb(X,Y)':cr='cr(X,Y)':a='255*lt(hypot((X-160)/160,(Y-210)/210),1)'[face];[bg][face]overlay=x='480+24*sin(t*0.9)':y='150+10*sin(t*1.3)',noise=alls=4:allf=t[v]" ;;
    # Flat colours with black outlines, moving, as in a cartoon.
    cartoon) echo "30 color=c=0x4090ff:s=1920x1080:r=30[sky];color=c=0x30a030:s=1920x400:r=30,drawbox=c=black:t=10[ground];color=c=0xffd020:s=260x260:r=30,drawbox=c=black:t=10[sun];color=c=0xe03030:s=420x300:r=30,drawbox=c=black:t=10,drawbox=x=60:y=60:w=120:h=120:c=0xffffff:t=fill[house];[sky][ground]overlay=y=680[a];[a][sun]overlay=x='1500+80*sin(t)':y='120+40*cos(t)'[b];[b][house]overlay=x='mod(300*t,2340)-420':y='520+30*abs(sin(3*t))'[v]" ;;
    # Smooth shades under heavy grain, at 24 frames a second and a wide film's shape.
    grain) echo "24 gradients=s=1920x800:r=24:speed=0.01:c0=0x806040:c1=0x304060:c2=0xc0b090,noise=alls=28:allf=t[v]" ;;
    # One detailed picture panned fast across the frame.
    pan) echo "30 mandelbrot=s=1920x1080:r=30:start_scale=0.03:end_scale=0.03:maxiter=400,trim=end_frame=1,loop=loop=-1:size=1,setpts=N/(30*TB),scroll=h=0.012:v=0.004[v]" ;;
    # A dim, low-contrast scene with sensor noise.
    dark) echo "30 testsrc2=s=1920x1080:r=30,eq=brightness=-0.3:contrast=0.35,noise=alls=6:allf=t[v]" ;;
    *) return 1 ;;
  esac
}

# Sources as uncompressed video with a tone, so that reading them costs every encoder alike and
# next to nothing. With SOURCE_FOLDER, made there once and used again by later runs.
make_kind() {
  local rate graph kept=${SOURCE_FOLDER:-}/$1-$length.nut
  if [ -n "${SOURCE_FOLDER:-}" ] && [ -f "$kept" ]; then
    ln -s "$kept" "$work/$1.nut"
    return
  fi
  read -r rate graph <<< "$(source_graph "$1")"
  nice -n "$niceness" "$encoder" -nostdin -v error -filter_complex \
    "$graph;sine=frequency=440:sample_rate=48000[a]" -map "[v]" -map "[a]" -t "$length" \
    -c:v rawvideo -pix_fmt yuv420p -c:a pcm_s16le "$work/$1.nut"
  if [ -n "${SOURCE_FOLDER:-}" ]; then
    mkdir -p "$SOURCE_FOLDER"
    cp "$work/$1.nut" "$kept"
  fi
}

csv=$out/results.csv
kinds=""
if [ "${REPORT_ONLY:-0}" = 1 ]; then
  # Only the table and the plot, from the results already there.
  sources="" samples=0
  kinds=$(tail -n +2 "$csv" | cut -d, -f1 | awk '!seen[$1]++' | tr '\n' ' ')
fi
for kind in $sources; do
  make_kind "$kind"
  kinds="$kinds $kind"
done
# Real footage that Debian ships: a street seen by a still camera, and a cartoon's trailer.
for sample in /usr/share/doc/opencv-doc/examples/data/vtest.avi \
  /usr/share/doc/opencv-doc/examples/data/Megamind.avi; do
  [ -f "$sample" ] && [ "$samples" = 1 ] || continue
  kind=sample-$(basename "$sample" .avi)
  nice -n "$niceness" "$encoder" -nostdin -v error -i "$sample" -f lavfi -i sine=sample_rate=48000 \
    -map 0:v:0 -map 1:a -t "$length" -shortest -c:v rawvideo -pix_fmt yuv420p -c:a pcm_s16le \
    "$work/$kind.nut"
  kinds="$kinds $kind"
done

# The x264 tuning options, each with its value, that a setting replaces.
declare -A tuning_option
for option in -preset -tune -x264-params -x264opts -b-pyramid -wpredp -weightb -mixed-refs \
  -me_method -partitions -bf -refs -trellis -subq -brd_scale -me_range -qscale -keyint_min -qcomp \
  -aq-mode -rc-lookahead -8x8dct -fast-pskip -direct-pred -coder; do
  tuning_option[$option]=1
done
before_tuning=(-preset faster -b-pyramid 1 -wpredp 1 -mixed-refs 1 -me_method umh
  -partitions +parti4x4+partp8x8+partb8x8 -bf 3 -refs 2 -trellis 2 -subq 7 -me_range 16
  -keyint_min 25 -qcomp 0.6)

# arguments_for PRESET SETTING SOURCE DESTINATION: sets the array $command to the encoder's arguments.
command=()
arguments_for() {
  local preset=$1 setting=$2 argument skip=0
  mapfile -t command < <("$build/bench/preset_arguments" "$preset" "$3" "$4")
  [ "$setting" = ours ] && return
  local replacement=(-preset "$setting")
  [ "$setting" = before ] && replacement=("${before_tuning[@]}")
  local edited=()
  for argument in "${command[@]}"; do
    if [ "$skip" = 1 ]; then skip=0; continue; fi
    if [ -n "${tuning_option[$argument]:-}" ]; then skip=1; continue; fi
    edited+=("$argument")
    [ "$argument" = libx264 ] && edited+=("${replacement[@]}")
  done
  command=("${edited[@]}")
}

# The value after an option in $command.
value_of() {
  local at
  for ((at = 0; at < ${#command[@]} - 1; at++)); do
    [ "${command[at]}" = "$1" ] && { echo "${command[at + 1]}"; return; }
  done
}

# Runs the encoder with $command and the given extra arguments before the destination; adds its
# processor and wall seconds to $cpu and $wall.
timed_encode() {
  local destination=${command[-1]}
  nice -n "$niceness" /usr/bin/time -f "%e %U %S" -o "$work/time" "$encoder" -nostdin -v error \
    "${command[@]:0:${#command[@]}-1}" "$@" "$destination" 2> "$work/encoder.log" ||
    { cat "$work/encoder.log" >&2; return 1; }
  read -r cpu wall <<< "$(awk -v cpu="$cpu" -v wall="$wall" '{ print cpu + $2 + $3, wall + $1 }' "$work/time")"
}

if [ "${REPORT_ONLY:-0}" = 1 ]; then
  settings=""
elif [ "${KEEP:-0}" = 1 ] && [ -f "$csv" ]; then
  : # the rows there stay, and what they measured is not measured again
else
  echo "source,preset,setting,cpu_s,wall_s,video_kbps,ssim_y,ssim_y_db,psnr_y_db" > "$csv"
fi
echo "Picture per processor second: $length s sources, $(nproc) processors," \
  "load $(cut -d' ' -f1-3 /proc/loadavg) at the start, $("$encoder" -version | head -1)"
for kind in $kinds; do
  [ -n "$settings" ] || break
  for preset in $presets; do
    for setting in $settings; do
      grep -q "^$kind,$preset,$setting," "$csv" && continue
      output=$work/out.mp4
      cpu=0 wall=0
      if [ "$setting" = two-pass ]; then
        arguments_for "$preset" ours "$work/$kind.nut" "$output"
        timed_encode -pass 1 -passlogfile "$work/pass"
        timed_encode -pass 2 -passlogfile "$work/pass"
      else
        arguments_for "$preset" "$setting" "$work/$kind.nut" "$output"
        timed_encode
      fi
      kbps=$("$probe" -v error -select_streams v:0 -show_entries stream=bit_rate -of csv=p=0 \
        "$output" | awk '{ printf "%.0f", $1 / 1000 }')
      # The reference: the source through the preset's own filters and frame rate, its frames
      # dropped and repeated as the encoder's were (the same constant-rate output).
      nice -n "$niceness" "$encoder" -nostdin -v error -i "$work/$kind.nut" -map 0:v \
        -vf "$(value_of -vf)" -r "$(value_of -r)" -fps_mode cfr -pix_fmt yuv420p -c:v rawvideo \
        -f nut - |
        nice -n "$niceness" "$encoder" -nostdin -i "$output" -f nut -i - -filter_complex \
          "[0:v]format=yuv420p,split[m1][m2];[1:v]format=yuv420p,split[r1][r2];[m1][r1]ssim;[m2][r2]psnr" \
          -an -f null - 2> "$work/score.log" || true
      ssim=$(grep -o 'SSIM Y:[0-9.]* ([0-9.inf]*)' "$work/score.log" | tail -1 | tr -d '()' | awk '{ print $2 "," $3 }' | cut -d: -f2)
      psnr=$(grep -o 'PSNR y:[0-9.inf]*' "$work/score.log" | tail -1 | cut -d: -f2)
      echo "$kind,$preset,$setting,$cpu,$wall,$kbps,$ssim,$psnr" | tee -a "$csv"
    done
  done
done

# The table: for each preset, each setting's processor seconds and SSIM-Y (dB) on each source;
# and every x264 preset that beats ours on both counts, by at least 10 % in time.
every_setting="ours superfast veryfast faster fast medium slow two-pass before"
awk -F, -v kinds="$kinds" -v settings="$every_setting" -v presets="$presets" '
  NR > 1 { cpu[$1, $2, $3] = $4; db[$1, $2, $3] = $8; kbps[$1, $2, $3] = $6; seen[$1, $2, $3] = 1 }
  END {
    nk = split(kinds, k, " "); ns = split(settings, s, " "); np = split(presets, p, " ")
    for (i = 1; i <= np; i++) {
      printf "\nPreset %s: processor seconds / SSIM-Y dB (video kbit/s)\n\n| setting |", p[i]
      for (j = 1; j <= nk; j++) printf " %s |", k[j]
      printf "\n|---|"; for (j = 1; j <= nk; j++) printf "---|"; printf "\n"
      for (m = 1; m <= ns; m++) {
        measured = 0
        for (j = 1; j <= nk; j++) if ((k[j], p[i], s[m]) in seen) measured = 1
        if (!measured) continue
        printf "| %s |", s[m]
        for (j = 1; j <= nk; j++) {
          if ((k[j], p[i], s[m]) in seen) printf " %.1f / %.2f (%d) |", cpu[k[j], p[i], s[m]], db[k[j], p[i], s[m]], kbps[k[j], p[i], s[m]]
          else printf " |"
        }
        printf "\n"
      }
    }
    printf "\nx264 presets at least 10 %% cheaper than ours and at least as good in SSIM-Y:\n"
    found = 0
    for (i = 1; i <= np; i++) for (j = 1; j <= nk; j++) for (m = 1; m <= ns; m++) {
      if (s[m] == "ours" || s[m] == "before" || s[m] == "two-pass") continue
      key = k[j] SUBSEP p[i] SUBSEP s[m]; ours = k[j] SUBSEP p[i] SUBSEP "ours"
      if (!(key in seen) || !(ours in seen)) continue
      if (cpu[key] <= 0.9 * cpu[ours] && db[key] >= db[ours]) {
        printf "- preset %s, %s: %s %.1f s / %.2f dB against %.1f s / %.2f dB\n", p[i], k[j], s[m], cpu[key], db[key], cpu[ours], db[ours]
        found = 1
      }
    }
    if (!found) print "none"
  }' "$csv" | tee "$out/results.md"

# The plot: a panel for each kind of source, SSIM-Y against processor seconds (a log scale: the
# frames differ a lot in size), a line through x264's presets for each preset, ours, two-pass and
# the former tuning marked apart.
plot=$out/plot.gp
columns=3
rows=$(( ($(wc -w <<< "$kinds") + columns - 1) / columns ))
{
  echo "set terminal pngcairo size $((columns * 560)),$((rows * 440)) font ',9'"
  echo "set output '$out/picture-per-cpu.png'"
  echo "set datafile separator ','"
  echo "set multiplot layout $rows,$columns title 'SSIM-Y (dB) against the encoder''s processor seconds, ${length}-s sources'"
  echo "set logscale x; set grid; set key bottom right font ',7'"
  echo "set xlabel 'processor s'; set ylabel 'SSIM-Y dB'"
  for kind in $kinds; do
    echo "set title '$kind'"
    line="plot"
    for preset in $presets; do
      awk -F, -v k="$kind" -v p="$preset" '
        BEGIN { split("superfast veryfast faster fast medium slow", order, " ") }
        $1 == k && $2 == p { row[$3] = $4 "," $8 }
        END { for (i = 1; i <= 6; i++) if (order[i] in row) print row[order[i]] }' "$csv" \
        > "$out/$kind-$preset-x264.dat"
      line="$line '$out/$kind-$preset-x264.dat' using 1:2 with linespoints lc $((preset + 1)) pt 7 ps 0.5 title 'preset $preset x264',"
      line="$line '< grep -E \"^$kind,$preset,ours,\" $csv' using 4:8 with points lc $((preset + 1)) pt 5 ps 1.6 notitle,"
      line="$line '< grep -E \"^$kind,$preset,two-pass,\" $csv' using 4:8 with points lc $((preset + 1)) pt 9 ps 1.4 notitle,"
      line="$line '< grep -E \"^$kind,$preset,before,\" $csv' using 4:8 with points lc $((preset + 1)) pt 2 ps 1.4 notitle,"
    done
    echo "${line%,}"
  done
  echo "unset multiplot"
} > "$plot"
gnuplot "$plot"
rm -f "$out"/*.dat
echo "Written: $csv, $out/results.md, $out/picture-per-cpu.png (squares: ours, triangles: two-pass, crosses: before)"
