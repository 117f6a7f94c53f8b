#!/bin/sh
# The desktop program's processor time while it sits idle on a (virtual) X display, read from
# /proc. Usage: bench/window_idle_cpu.sh [BUILD_FOLDER]   (default: build-qt)
set -eu
build=${1:-build-qt}
program="$build/bin/tesselbrook"
[ -x "$program" ] || { echo "no $program: build the target tesselbrook first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a sh -c '
  "$0" & pid=$!
  sleep 3                       # started and settled
  ticks() { awk "{ print \$14 + \$15 }" /proc/$pid/stat; }
  before=$(ticks); sleep 10; after=$(ticks)
  hz=$(getconf CLK_TCK)
  echo "processor time while idle for 10 s: $(( (after - before) * 1000 / hz )) ms"
  kill $pid; wait $pid 2>/dev/null || true
' "$program"
