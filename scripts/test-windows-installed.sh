#!/bin/sh
# The Windows release as a user gets it, under Wine: builds the installer and the zip, installs
# silently into a Wine prefix of its own, checks the files, the shortcut and the registry, converts
# real clips with the installed programs and their bundled FFmpeg (the outputs checked with this
# machine's ffprobe), and uninstalls, after which only the user's settings may remain.
#   scripts/test-windows-installed.sh [BUILD-FOLDER]        (default: build-win, already built)
# Needs what scripts/test-windows.sh needs, and nsis, npm and ffmpeg.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source/build-win}
jobs=${JOBS:-2}
cmake --build "$build" -j "$jobs" --target windows_release win32_installed_program_test
version=$(sed -n 's/^project(Tesselbrook VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
setup=$build/release/Tesselbrook-$version-win64-setup.exe
zip=$build/release/Tesselbrook-$version-win64.zip
[ -f "$setup" ] && [ -f "$zip" ] || { echo "no installer or zip in $build/release" >&2; exit 1; }
if [ ! -f "$build/bin/ffmpeg/ffmpeg.exe" ]; then
  echo "test-windows-installed: the bundled FFmpeg is not in this build (see its build log)" >&2
  exit 1
fi

session=$(mktemp -d "${TMPDIR:-/tmp}/tesselbrook-installed.XXXXXX")
wine_display=1
. "$source/scripts/wine-session.sh"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
  what=$1
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}
# Wine's drive Z: is the file system's root.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
reg_value() {  # reg_value KEY NAME: the value's data, as reg shows it
  $wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
reg_has_key() { $wine reg query "$1" >/dev/null 2>&1 </dev/null; }

echo "installer: $(stat -c %s "$setup") bytes, zip: $(stat -c %s "$zip") bytes"
$wine "$setup" /S </dev/null
user_folder=$WINEPREFIX/drive_c/users/$(id -un)
installed=$user_folder/AppData/Local/Programs/Tesselbrook
shortcut="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tesselbrook.lnk"
for file in tesselbrook.exe tesselbrook-cli.exe uninstall.exe sound/music-box-big-daddy.wav \
    ffmpeg/ffmpeg.exe ffmpeg/COPYING.GPLv3.txt ffmpeg/README.txt; do
  check "installed $file" test -f "$installed/$file"
done
check "the zip holds the same files" sh -c \
  "cmake -E tar tf '$zip' | grep -v '/\$' | sed 's|^Tesselbrook/||' | sort >'$session/zip.txt' &&
   (cd '$installed' && find . -type f ! -name uninstall.exe | sed 's|^\./||' | sort) |
   cmp -s - '$session/zip.txt'"
check "Start-menu shortcut" test -f "$shortcut"

program='C:\users\'$(id -un)'\AppData\Local\Programs\Tesselbrook'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tesselbrook'
check "uninstall entry's name" [ "$(reg_value "$uninstall_key" DisplayName)" = Tesselbrook ]
check "uninstall entry's version" [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ]
check "uninstall entry's publisher" [ "$(reg_value "$uninstall_key" Publisher)" = Quorvane ]
check "uninstall entry's icon" \
  [ "$(reg_value "$uninstall_key" DisplayIcon)" = "$program\\tesselbrook.exe,0" ]
check "uninstall command" \
  [ "$(reg_value "$uninstall_key" UninstallString)" = "\"$program\\uninstall.exe\"" ]
check "quiet uninstall command" \
  [ "$(reg_value "$uninstall_key" QuietUninstallString)" = "\"$program\\uninstall.exe\" /S" ]
size=$(reg_value "$uninstall_key" EstimatedSize)
check "estimated size ($size KB)" [ "$((size))" -gt 10000 ]
extensions=$(grep -o '"\*\.[A-Za-z0-9]*"' "$source/window/video_files.cpp" | tr -d '"*')
for extension in $extensions; do
  check "\"Open with\" for $extension" \
    reg_has_key "HKCU\\Software\\Classes\\$extension\\OpenWithProgids"
done
open_command=$($wine reg query 'HKCU\Software\Classes\Tesselbrook.VideoFile\shell\open\command' \
  /ve 2>/dev/null </dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p')
check "the file type's open command" \
  [ "$open_command" = "\"$program\\tesselbrook.exe\" \"%1\"" ]

# Short clips made with this machine's FFmpeg: a picture with sound, a picture alone, and a text
# file that only looks like a video.
clips=$session/clips
mkdir -p "$clips"
ffmpeg -v error -f lavfi -i testsrc=duration=2:size=320x240:rate=25 \
  -f lavfi -i sine=frequency=440:duration=2 -c:v mpeg4 -c:a mp2 "$clips/clip.avi"
ffmpeg -v error -f lavfi -i testsrc=duration=2:size=320x240:rate=25 -c:v mpeg4 \
  "$clips/silent.avi"
echo "just some text" >"$clips/not a video.avi"
probe() {  # probe FILE SELECTOR ENTRY: one value as ffprobe reads it
  ffprobe -v error -select_streams "$2" -show_entries "$3" -of default=nw=1:nk=1 "$1" | head -1
}
duration() { ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$1"; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b <= d && b - a <= d) }'; }
source_duration=$(duration "$clips/clip.avi")

# Each preset: size, display aspect ratio.
started=$(date +%s.%N)
for preset in "0 1920x1080 16:9" "1 1280x720 16:9" "2 720x576 4:3" "3 720x480 4:3" \
    "4 480x272 30:17" "5 960x544 30:17"; do
  set -- $preset
  out=$clips/out-$1
  mkdir -p "$out"
  $wine "$installed/tesselbrook-cli.exe" --preset "$1" --output "$(windows_path "$out")" \
    "$(windows_path "$clips/clip.avi")" </dev/null >"$session/cli-$1.txt" 2>&1 ||
    fail "preset $1: the CLI failed: $(cat "$session/cli-$1.txt")"
done
finished=$(date +%s.%N)
echo "the installed CLI converted the 2 s clip with the six presets in" \
  "$(awk -v a="$started" -v b="$finished" 'BEGIN { printf "%.1f", b - a }') s"
for preset in "0 1920x1080 16:9" "1 1280x720 16:9" "2 720x576 4:3" "3 720x480 4:3" \
    "4 480x272 30:17" "5 960x544 30:17"; do
  set -- $preset
  output=$clips/out-$1/Converted-clip.mp4
  if [ ! -f "$output" ]; then
    fail "preset $1: no output"
    continue
  fi
  check "preset $1: H.264 Main" \
    [ "$(probe "$output" v:0 stream=codec_name)/$(probe "$output" v:0 stream=profile)" = h264/Main ]
  check "preset $1: AAC LC" \
    [ "$(probe "$output" a:0 stream=codec_name)/$(probe "$output" a:0 stream=profile)" = aac/LC ]
  check "preset $1: $2" \
    [ "$(probe "$output" v:0 stream=width)x$(probe "$output" v:0 stream=height)" = "$2" ]
  check "preset $1: shown as $3" [ "$(probe "$output" v:0 stream=display_aspect_ratio)" = "$3" ]
  check "preset $1: as long as the source" near "$(duration "$output")" "$source_duration" 0.2
done

# A silent source gets its silent track; a file that is no video gets its error row.
mkdir -p "$clips/out-mixed"
code=0
$wine "$installed/tesselbrook-cli.exe" --preset 4 --output "$(windows_path "$clips/out-mixed")" \
  "$(windows_path "$clips/silent.avi")" "$(windows_path "$clips/not a video.avi")" \
  </dev/null >"$session/cli-mixed.txt" 2>"$session/cli-mixed-errors.txt" || code=$?
tr -d '\r' <"$session/cli-mixed.txt" >"$session/rows.txt"
cat "$session/rows.txt" "$session/cli-mixed-errors.txt"
check "a batch with a failed file ends with 1" [ "$code" = 1 ]
check "the silent source converted" grep -q "silent.avi	Converted	.*Converted-silent.mp4\$" "$session/rows.txt"
silent_output=$clips/out-mixed/Converted-silent.mp4
check "the silent source's silent stereo track" [ "$(probe "$silent_output" a:0 \
  stream=codec_name)/$(probe "$silent_output" a:0 stream=channels)" = aac/2 ]
check "the file that is no video has its error row" \
  grep -q "not a video.avi	Error: Cannot convert this file\$" "$session/rows.txt"

# The installed window, opened through the file type's "Open with" command one file at a time as
# Explorer does for a selection, lists them all in one window and converts them.
# The user's settings: no end-of-batch sound (no test plays one aloud).
$wine reg add 'HKCU\Software\Quorvane\Tesselbrook' /v CheckBox1 /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 </dev/null
window_out=$clips/out-window
mkdir -p "$window_out"
cp "$clips/clip.avi" "$clips/second.avi"
cp "$clips/silent.avi" "$clips/third.avi"
TB_OUTPUT_FOLDER=$(windows_path "$window_out") \
  TB_SOURCES="$(windows_path "$clips/clip.avi");$(windows_path "$clips/second.avi");$(windows_path "$clips/third.avi")" \
  "$source/scripts/run-under-wine.sh" "$build/tests/win32_installed_program_test.exe" ||
  fail "the installed window's test"
for name in clip second third; do
  check "the window converted $name" [ "$(probe "$window_out/Converted-$name.mp4" v:0 \
    stream=codec_name)" = h264 ]
done

# The user's settings stay; everything else goes.
$wine "$installed/uninstall.exe" /S </dev/null
# The uninstaller runs on from a copy of itself in the temporary folder, so its end is awaited
# here: it removes the folder first, then the shortcut, then the registry keys, its own entry last.
deadline=$(($(date +%s) + 300))  # Wine on a busy machine may take minutes
while { [ -e "$installed" ] || [ -e "$shortcut" ] || reg_has_key "$uninstall_key"; } &&
    [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 0.2
done
check "the program's folder is gone" [ ! -e "$installed" ]
check "the shortcut is gone" [ ! -e "$shortcut" ]
check "the uninstall entry is gone" eval "! reg_has_key '$uninstall_key'"
check "the file type is gone" eval "! reg_has_key 'HKCU\\Software\\Classes\\Tesselbrook.VideoFile'"
check "the program's entry is gone" \
  eval "! reg_has_key 'HKCU\\Software\\Classes\\Applications\\tesselbrook.exe'"
for extension in $extensions; do
  check "no \"Open with\" left for $extension" \
    eval "! reg_has_key 'HKCU\\Software\\Classes\\$extension\\OpenWithProgids'"
done
check "the settings stay" [ "$(reg_value 'HKCU\Software\Quorvane\Tesselbrook' CheckBox1)" = 0x0 ]

if [ "$failures" -gt 0 ]; then
  echo "test-windows-installed: $failures checks failed" >&2
  exit 1
fi
echo "test-windows-installed: all checks passed"
