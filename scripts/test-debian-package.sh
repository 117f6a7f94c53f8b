#!/bin/bash
# The Debian package as users get it: built from a build folder with CPack, checked with lintian
# and appstreamcli, installed with apt-get, used (a real clip converted by the installed
# tesselbrook-cli with the system's FFmpeg, the installed window started headless), and removed.
#   scripts/test-debian-package.sh [BUILD-FOLDER]     (as root; default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
# Another apt-get on the machine may hold the lock for a while.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
fail() { echo "test-debian-package: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "installs a package: run it as root"
if dpkg-query -W -f '${Status}' tesselbrook 2>/dev/null | grep -q ' installed$'; then
  fail "tesselbrook is installed already; this test installs and removes it, so remove it first"
fi

# What users get is an optimised build.
case $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt") in
  Release | RelWithDebInfo | MinSizeRel) ;;
  *) fail "$build is no release build: configure it with -DCMAKE_BUILD_TYPE=RelWithDebInfo" ;;
esac

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then apt_get purge -y tesselbrook >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Building the package"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
deb=$(ls "$build"/package/tesselbrook_*_amd64.deb)
echo "$deb: $(stat -c %s "$deb") bytes"

echo "== Checking it"
lintian --fail-on error "$deb" || fail "lintian reports errors"
dpkg-deb -x "$deb" "$work/content"
appstreamcli validate --no-net "$work"/content/usr/share/metainfo/*.metainfo.xml

echo "== Installing it"
apt_get install -y "$deb" >/dev/null
installed=1
for file in /usr/bin/tesselbrook /usr/bin/tesselbrook-cli \
  /usr/share/tesselbrook/sound/music-box-big-daddy.wav /usr/share/applications/tesselbrook.desktop \
  /usr/share/icons/hicolor/48x48/apps/tesselbrook.png /usr/share/man/man1/tesselbrook-cli.1.gz \
  /usr/share/doc/tesselbrook/copyright; do
  [ -f "$file" ] || fail "$file is not installed"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for program in tesselbrook tesselbrook-cli; do
  [ "$($program --version)" = "Tesselbrook $version" ] || fail "$program --version is wrong"
done

echo "== Converting with the installed tesselbrook-cli and the system's FFmpeg"
# Settings, logs and outputs of the test's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work/tmp"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$TMPDIR" "$work/out"
mkdir -m 700 "$XDG_RUNTIME_DIR"
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc=duration=3:size=320x240:rate=25" \
  -f lavfi -i "sine=frequency=440:duration=3" -c:v mpeg4 -c:a mp2 "$work/clip.avi"
result=$(tesselbrook-cli --preset 4 --output "$work/out" "$work/clip.avi")
output="$work/out/Converted-clip.mp4"
[ "$result" = "$work/clip.avi	Converted	$output" ] || fail "the conversion gave: $result"
probe() { ffprobe -v error -select_streams "$1" -show_entries "$2" -of csv=p=0 "$output"; }
[ "$(probe v stream=codec_name,profile,width,height)" = "h264,Main,480,272" ] ||
  fail "unexpected video: $(probe v stream=codec_name,profile,width,height)"
[ "$(probe a stream=codec_name,profile)" = "aac,LC" ] ||
  fail "unexpected sound: $(probe a stream=codec_name,profile)"
awk -v d="$(probe v format=duration)" 'BEGIN { exit !(d > 2.8 && d < 3.2) }' ||
  fail "unexpected duration: $(probe v format=duration)"
echo "Converted-clip.mp4: H.264 Main 480x272, AAC LC, $(probe v format=duration) s"

# Without an encoder anywhere, each file says so.
result=$(PATH=/nonexistent /usr/bin/tesselbrook-cli --output "$work/out" "$work/clip.avi" 2>&1) &&
  fail "converted without an encoder"
grep -q "Error: Cannot find FFmpeg" <<<"$result" || fail "without an encoder: $result"

echo "== Starting the installed window"
QT_QPA_PLATFORM=offscreen tesselbrook "$work/clip.avi" &
window=$!
# Up once it catches the termination request (SIGTERM among its caught signals), which it does as
# its window comes: a busy machine may take many seconds to get there.
catches_term() {
  local caught
  caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$window/status" 2>/dev/null) &&
    [ -n "$caught" ] && (((0x$caught >> 14) & 1))
}
for _ in $(seq 1200); do
  catches_term || ! kill -0 "$window" 2>/dev/null && break
  sleep 0.1
done
kill -0 "$window" 2>/dev/null || fail "the window ended by itself"
catches_term || fail "the window did not come up within two minutes"
kill -TERM "$window"
status=0
wait "$window" || status=$?
[ "$status" -eq 0 ] || fail "the window ended with $status after a termination request"
echo "The window ran and ended cleanly on a termination request"

echo "== Removing it"
apt_get purge -y tesselbrook >/dev/null
installed=0
for file in /usr/bin/tesselbrook /usr/bin/tesselbrook-cli /usr/share/tesselbrook; do
  [ ! -e "$file" ] || fail "$file is left after the removal"
done
echo "The Debian package passed"
