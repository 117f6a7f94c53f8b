#!/bin/sh
# The toolkit-free parts (platform, settings, engine, texts, the windows' rules, the command-line
# program) and their tests under the compiler's sanitizers: once with ThreadSanitizer, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, each in a build folder of its own. A report
# ends the program that makes it with an error, and so fails its test. (The stand-in encoder plays
# a program that is not ours and is built without them.)
#   scripts/test-sanitizers.sh [BUILD-FOLDER-PREFIX]      (default: build: build-tsan, build-asan)
# Needs what the Linux tests need: g++, cmake, ninja-build, googletest, ffmpeg.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$source/build}
jobs=${JOBS:-2}
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export ASAN_OPTIONS="halt_on_error=1 exitcode=1 detect_leaks=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1 exitcode=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}"

# Folder, sanitizers, and the tests left out: under ThreadSanitizer, the scan of a huge log, which
# runs on one thread (nothing there for it to find) and would take minutes.
for build in "tsan thread TheFinalScanReadsAHugeLog" "asan address,undefined"; do
  set -- $build
  echo "== $2: $prefix-$1"
  cmake -S "$source" -B "$prefix-$1" -G Ninja -DTESSELBROOK_BUILD_TESTS=ON \
    -DTESSELBROOK_BUILD_WINDOW=OFF "-DTESSELBROOK_SANITIZE=$2"
  cmake --build "$prefix-$1" -j "$jobs" --target tesselbrook_tests
  ctest --test-dir "$prefix-$1" -j "$jobs" --output-on-failure --no-tests=error ${3:+-E "$3"}
done
