#!/usr/bin/env bash
# Command-line errors and a missing display: clear messages and exit codes, never a hang.
ORVANE=$1 ROLL=$2
source "$(dirname "$0")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY

run() { timeout -s KILL 10 "$ORVANE" "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"; echo $?; }

# Bad command lines: exit 2 before any generation or window; stderr names the argument and
# shows the usage; the same keys are refused by orvane-roll.
for args in "--key 12x" "--key 2147483648" "--key" "--frobnicate" "--windowed --fullscreen"; do
  # shellcheck disable=SC2086
  rc=$(run $args)
  [ "$rc" = 2 ] || fail "'$args' exited with $rc, not 2"
  [ -s "$E2E_TMP/stdout" ] && fail "'$args' printed on stdout"
  grep -q "^usage: orvane" "$E2E_TMP/stderr" || fail "'$args' did not print the usage"
done
for key in 12x 2147483648 -2147483649 ""; do
  rc=$(run --key "$key")
  [ "$rc" = 2 ] || fail "--key '$key' exited with $rc"
  "$ROLL" "$key" >/dev/null 2>&1 && fail "orvane-roll accepts '$key' but the viewer does not"
done

rc=$(run --help)
[ "$rc" = 0 ] || fail "--help exited with $rc"
grep -q -- "--no-vsync" "$E2E_TMP/stdout" || fail "--help does not describe the options"

# No display at all: the roll is printed, then a message and exit 1 at once.
rc=$(run --key 1)
[ "$rc" = 1 ] || fail "without a display the viewer exited with $rc, not 1"
grep -q "cannot open a window" "$E2E_TMP/stderr" || fail "no message about the missing display"
"$ROLL" 1 | cmp -s - "$E2E_TMP/stdout" || fail "the roll before the display error differs"
echo "ok"
