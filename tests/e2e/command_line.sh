#!/usr/bin/env bash
# Command-line errors and a missing display: clear messages and exit codes, never a hang.
ORVANE=$1 ROLL=$2
source "$(dirname "$0")/../support/lib.sh"
unset DISPLAY WAYLAND_DISPLAY

# Never a hang: a run still going after 10 s is killed.
RUN_LIMIT=10

# Bad command lines: exit 2 before any generation or window; stderr names the argument and
# shows the usage; the same keys are refused by orvane-roll.
for args in "--key 12x" "--key 2147483648" "--key" "--frobnicate" "--windowed --fullscreen"; do
  # shellcheck disable=SC2086
  run_program "$ORVANE" $args
  [ "$RC" = 2 ] || fail "'$args' exited with $RC, not 2"
  [ -s "$TEST_TMP/out" ] && fail "'$args' printed on stdout"
  grep -q "^usage: orvane" "$TEST_TMP/err" || fail "'$args' did not print the usage"
done
for key in 12x 2147483648 -2147483649 ""; do
  run_program "$ORVANE" --key "$key"
  [ "$RC" = 2 ] || fail "--key '$key' exited with $RC"
  "$ROLL" "$key" >/dev/null 2>&1 && fail "orvane-roll accepts '$key' but the viewer does not"
done

run_program "$ORVANE" --help
[ "$RC" = 0 ] || fail "--help exited with $RC"
grep -q -- "--no-vsync" "$TEST_TMP/out" || fail "--help does not describe the options"

# No display at all: the roll is printed, then a message and exit 1 at once.
run_program "$ORVANE" --key 1
[ "$RC" = 1 ] || fail "without a display the viewer exited with $RC, not 1"
grep -q "cannot open a window" "$TEST_TMP/err" || fail "no message about the missing display"
"$ROLL" 1 | cmp -s - "$TEST_TMP/out" || fail "the roll before the display error differs"
echo "ok"
