#!/bin/sh
# Runs one Windows program under Wine for ctest (the cross build's emulator). Its output passes
# through files rather than straight into ctest's pipes: a Wine helper that starts meanwhile (the
# desktop process, a console host) inherits those pipes and lives on, and ctest would wait for it
# until the test timed out.
wine=${TESSELBROOK_WINE:-$(command -v wine || echo /usr/lib/wine/wine64)}
# Without address-space randomisation: with it, about one Wine process start in 300 fails ("failed
# to map the shared user data") when its fixed regions collide. The setting passes on to every
# program that the test starts in turn.
no_randomisation=""
command -v setarch >/dev/null && no_randomisation="setarch $(uname -m) -R"
out=$(mktemp) || exit 1
err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
$no_randomisation "$wine" "$@" >"$out" 2>"$err" </dev/null
code=$?
# A program that Wine failed before it ran at all (no output, a failure code) is Wine's start, not
# the test's result: it gets one more try.
if [ "$code" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "run-under-wine: the program ended with $code before writing anything; starting it again" >&2
  $no_randomisation "$wine" "$@" >"$out" 2>"$err" </dev/null
  code=$?
fi
cat "$out"
cat "$err" >&2
exit $code
