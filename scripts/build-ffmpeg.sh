#!/bin/bash
# Builds the FFmpeg 7.1 that the end-to-end tests run beside Debian 12's own 5.1: Debian 13's
# `ffmpeg` source package, fetched with apt's ordinary client through a sources list of its own,
# built trimmed (scripts/ffmpeg-components.txt) against Debian 12's libx264, libass, fontconfig
# and freetype, and installed into a cache folder outside the clone, which later runs reuse.
# Prints the folder that holds ffmpeg and ffprobe as its only line on standard output.
#   scripts/build-ffmpeg.sh                (as root: apt-get fetches the source)
# Needs Debian's libx264-dev, libass-dev, libfontconfig-dev, libfreetype-dev, zlib1g-dev, nasm,
# pkg-config, make and a C compiler. JOBS (default 2) sets the build's parallel jobs.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
components_file="$source/scripts/ffmpeg-components.txt"
series=7.1
suite=trixie
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tesselbrook
jobs=${JOBS:-2}

fail() {
  echo "build-ffmpeg: $*" >&2
  exit 1
}
say() { echo "build-ffmpeg: $*" >&2; }

# configure's options: the same for every build, so that a cached one is known by them.
options=(--disable-autodetect --disable-everything --disable-doc --disable-debug --disable-ffplay
  --disable-network --enable-gpl --enable-libx264 --enable-libass --enable-libfontconfig
  --enable-libfreetype --enable-zlib --enable-iconv)
while read -r kind names; do
  kind=${kind%:}
  for name in $names; do options+=("--enable-$kind=$name"); done
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$components_file")

mkdir -p "$cache"
# One build at a time on this machine; a second run waits, then takes the first one's result.
exec 9>"$cache/ffmpeg-build.lock"
flock 9

# A folder counts only once it is complete: it is renamed into place after its build, with the
# options it was built with.
complete() { [ -x "$1/bin/ffmpeg" ] && [ -x "$1/bin/ffprobe" ] &&
  [ "$(cat "$1/build-options" 2>/dev/null)" = "${options[*]}" ]; }
for built in $(ls -d "$cache/ffmpeg-$series".* 2>/dev/null | grep -E "/ffmpeg-$series\.[0-9]+$" |
  sort -V -r); do
  if complete "$built"; then
    say "using $built"
    echo "$built/bin"
    exit 0
  fi
done
# What an interrupted build left; no other build runs while the lock is held.
rm -rf "$cache"/work.*

started=$(date +%s)
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
# apt's downloads run as its own user, who must be able to write there.
chmod 755 "$work"
mkdir -p "$work/lists/partial" "$work/fetched"
if id _apt >/dev/null 2>&1; then chown _apt "$work/fetched"; fi
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
  "http://deb.debian.org/debian $suite main" >"$work/sources.list"
apt_options=(-o "Dir::Etc::sourcelist=$work/sources.list" -o Dir::Etc::sourceparts=-
  -o "Dir::State::Lists=$work/lists")

say "fetching Debian's ($suite) ffmpeg source package"
apt-get "${apt_options[@]}" update >&2 ||
  fail "cannot read Debian's $suite source list (is the archive reachable?)"
(cd "$work/fetched" && apt-get "${apt_options[@]}" source --download-only ffmpeg >&2) ||
  fail "cannot fetch the ffmpeg source package of Debian $suite"
tarball=$(ls "$work"/fetched/ffmpeg_*.orig.tar.xz 2>/dev/null | head -n 1)
[ -n "$tarball" ] || fail "the ffmpeg source package holds no upstream tarball"
version=$(basename "$tarball" .orig.tar.xz)
version=${version#ffmpeg_}
case $version in
  "$series".*) ;;
  *) fail "Debian $suite's ffmpeg is $version, not $series" ;;
esac

say "building FFmpeg $version (about ten minutes on two cores)"
tar -xf "$tarball" -C "$work"
target="$cache/ffmpeg-$version"
staged="$work/ffmpeg-$version-installed"
(
  cd "$work/ffmpeg-$version"
  ./configure --prefix="$staged" "${options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 30 ffbuild/config.log >&2; exit 1; }
  # A name that configure does not know, or a component whose library is missing, would be left
  # out with no more than a warning.
  if grep -E "did not match anything|^WARNING: Disabled" "$work/configure.log" >&2; then exit 1; fi
  nice -n 10 make -j "$jobs" >"$work/make.log" 2>&1 || { tail -n 40 "$work/make.log" >&2; exit 1; }
  make install-progs >>"$work/make.log" 2>&1 || { tail -n 20 "$work/make.log" >&2; exit 1; }
) || fail "building FFmpeg $version failed (the lines above tell why)"
"$staged/bin/ffmpeg" -hide_banner -version >/dev/null || fail "the built ffmpeg does not start"
printf '%s' "${options[*]}" >"$staged/build-options"

# Into place in one step; an older build of the same version goes.
if [ -e "$target" ]; then mv -T "$target" "$work/replaced"; fi
mv -T "$staged" "$target"
say "FFmpeg $version built in $(($(date +%s) - started)) s: $target"
echo "$target/bin"
