#!/usr/bin/env bash
# Whoever holds the clipboard, no viewer ends over it: the viewer pasting the key it copied
# itself, two viewers pasting each other's keys, an owner that vanishes when asked for its text,
# and a viewer that answers only after the asker has given up (its answer then goes to a window
# that is gone: an X error, reported in one line). Each viewer ends with Escape and status 0.
ORVANE=$1 ROLL=$2 OWNER=$3
source "$(dirname "$0")/../support/lib.sh"
# No picture here looks at the window's bottom line: a told line goes soon, and a still picture
# after one need not wait its usual time.
export ORVANE_WINDOW_LINE_MS=500
KEY=1765500179
OTHER=1765500030  # a phenomenon: another picture altogether

OTHER_PID=""
FIRST_PID=""
trap 'kill -9 $OTHER_PID $FIRST_PID 2>/dev/null; cleanup' EXIT
OTHER_TMP=$TEST_TMP/other
mkdir -p "$OTHER_TMP"

# Runs the viewer helpers of support/lib.sh (which follow one viewer: its pid, its stderr) on
# the second viewer.
as_other() {
  local tmp=$TEST_TMP pid=$VIEWER_PID
  local rc=0
  TEST_TMP=$OTHER_TMP VIEWER_PID=$OTHER_PID
  "$@" || rc=$?
  TEST_TMP=$tmp VIEWER_PID=$pid
  return $rc
}

# Room for two windows side by side: one covering the other would spoil its screenshots.
start_x 1400x600
start_viewer --windowed --no-vsync --key "$KEY"
FIRST_PID=$VIEWER_PID
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/start.png"

# The viewer's own key: Ctrl+C, Enter (another system), Ctrl+V gives the copied key's system.
press "$win" ctrl+c
file_says "$TEST_TMP/stderr" "copied key $KEY" || fail "Ctrl+C said nothing"
press "$win" Return
changed_shot "$win" "$TEST_TMP/start.png" "$TEST_TMP/rolled.png" || fail "Enter changed nothing"
press "$win" ctrl+v
changed_shot "$win" "$TEST_TMP/rolled.png" "$TEST_TMP/own.png" ||
  fail "Ctrl+V after Ctrl+C did not show the copied key (viewer $(viewer_running && echo running || echo gone))"
same_picture "$TEST_TMP/start.png" "$TEST_TMP/own.png" || fail "Ctrl+V after Ctrl+C showed another system"
[ "$(stderr_lines)" = 1 ] || fail "pasting its own key said more than the copy's line: $(viewer_stderr)"

# A second viewer, showing another key.
ORVANE_REPORT_FRAMES=1 "$ORVANE" --windowed --no-vsync --key "$OTHER" >"$OTHER_TMP/stdout" \
  2>"$OTHER_TMP/stderr" &
OTHER_PID=$!
other_window() {
  other=$(xwininfo -root -tree | grep -F '"Orvane":' | awk '{print $1}' | grep -vx "$win" | tail -1)
  [ -n "$other" ]
}
wait_until "$(wait_limit)" other_window || fail "the second viewer shows no window: $(cat "$OTHER_TMP/stderr")"
xdotool windowmove --sync "$other" 700 0 || fail "cannot move the second viewer's window"
as_other wait_viewable "$other"
as_other settled_shot "$other" "$TEST_TMP/other-start.png"

# The second viewer copies, the first pastes; then the other way round.
as_other press "$other" ctrl+c
file_says "$OTHER_TMP/stderr" "copied key $OTHER" || fail "the second viewer's Ctrl+C said nothing"
press "$win" ctrl+v
changed_shot "$win" "$TEST_TMP/own.png" "$TEST_TMP/from-other.png" ||
  fail "the first viewer did not paste the second's key: $(tail -1 "$TEST_TMP/stderr")"
same_picture "$TEST_TMP/other-start.png" "$TEST_TMP/from-other.png" ||
  fail "the first viewer pasted another system than the second viewer's"
press "$win" BackSpace
changed_shot "$win" "$TEST_TMP/from-other.png" "$TEST_TMP/back.png" || fail "Backspace changed nothing"
press "$win" ctrl+c
file_says "$TEST_TMP/stderr" "copied key $KEY" || fail "Ctrl+C after Backspace said nothing"
as_other press "$other" ctrl+v
as_other changed_shot "$other" "$TEST_TMP/other-start.png" "$TEST_TMP/to-other.png" ||
  fail "the second viewer did not paste the first's key: $(tail -1 "$OTHER_TMP/stderr")"
same_picture "$TEST_TMP/start.png" "$TEST_TMP/to-other.png" ||
  fail "the second viewer pasted another system than the first viewer's"

# An owner that answers too late: the first viewer, stopped while the second asks. The second
# gives up; the first, going on, answers a window that no longer exists.
kill -STOP "$VIEWER_PID"
as_other press "$other" ctrl+v
file_says "$OTHER_TMP/stderr" "the program that holds it never answered" ||
  fail "the second viewer did not give up on a stopped owner"
kill -CONT "$VIEWER_PID"
file_says "$TEST_TMP/stderr" "orvane: X error, going on: BadWindow" ||
  fail "the late answer's error was not reported (viewer $(viewer_running && echo running || echo gone))"
viewer_running || fail "an X error ended the first viewer"
grep -qF "X Error of failed request" "$TEST_TMP/stderr" && fail "Xlib's own handler ran"

# An owner that vanishes when asked: the first viewer waits for it in vain, and goes on.
"$OWNER" >"$TEST_TMP/owner.out" &
owner=$!
file_says "$TEST_TMP/owner.out" ready || fail "the vanishing owner did not take the clipboard"
press "$win" ctrl+v
file_says "$TEST_TMP/owner.out" asked || fail "the first viewer never asked the owner"
wait "$owner"
file_says "$TEST_TMP/stderr" "orvane: cannot read the clipboard: the program that holds it never answered" ||
  fail "an owner that vanished got no line"
settled_shot "$win" "$TEST_TMP/after-vanished.png"
same_picture "$TEST_TMP/back.png" "$TEST_TMP/after-vanished.png" || fail "a vanished owner changed the picture"

as_other press "$other" Escape
other_ended() { ! kill -0 "$OTHER_PID" 2>/dev/null; }
wait_until "$(wait_limit)" other_ended || fail "the second viewer did not end on Escape"
rc=0
wait "$OTHER_PID" || rc=$?
OTHER_PID=""
[ "$rc" = 0 ] || fail "Escape ended the second viewer with $rc: $(cat "$OTHER_TMP/stderr")"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the first viewer with $VIEWER_RC"
# Every system shown was printed as orvane-roll prints it: the start, its own paste, the
# second viewer's key, and back (which prints nothing).
{ "$ROLL" "$KEY"; } >"$TEST_TMP/expected-start"
head -c "$(stat -c %s "$TEST_TMP/expected-start")" "$TEST_TMP/stdout" | cmp -s - "$TEST_TMP/expected-start" ||
  fail "the start's output is not orvane-roll $KEY"
[ "$(grep -c 'Star Info Dump' "$TEST_TMP/stdout")" = 3 ] ||
  fail "not three reports (start, own paste, the other's key): $(grep -c 'Star Info Dump' "$TEST_TMP/stdout")"
echo ok
