#!/usr/bin/env bash
# --windowed --key K: a 640x480 window titled Orvane, start-up output identical to orvane-roll K;
# F1 twice re-creates the window and keeps the program running; Enter adds only dice; Escape
# ends it with 0.
ORVANE=$1 ROLL=$2 SHOTS=${3:-.}
source "$(dirname "$0")/../support/lib.sh"
KEY=1765500179

start_x
ORVANE_REPORT_FRAMES=1 start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
[ "$(window_size "$win")" = 640x480 ] || fail "window is $(window_size "$win"), not 640x480"
frames_idle "$win"
xd shot root "$SHOTS/e2e-windowed.png" || true

"$ROLL" "$KEY" >"$TEST_TMP/expected"
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "stdout differs from orvane-roll $KEY"

# F1 re-creates the window (full screen, then windowed again): each time a new window appears,
# and the viewer takes a key press in it, so it got past the re-creation.
new_window_or_end() {
  win=$(window_now Orvane)
  [ -n "$win" ] && [ "$win" != "$old" ] && return 0
  ! viewer_running
}
for round in 1 2; do
  old=$win
  press "$win" F1
  wait_until "$(wait_limit)" new_window_or_end
  viewer_running || fail "the viewer ended after F1 number $round"
  [ -n "$win" ] && [ "$win" != "$old" ] || fail "no new window after F1 number $round"
  frame_report "$win"
  viewer_running || fail "the viewer ended after F1 number $round"
done
[ "$(window_size "$win")" = 640x480 ] || fail "back in a window of $(window_size "$win")"

cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "stdout changed after F1"

# Enter rolls new systems from the clock: their dice follow, but no second report. They reach
# stdout as they are rolled: once the viewer has taken a later key press (the frame report),
# stdout holds all it will, and ending the viewer adds nothing.
press "$win" Return
frame_report "$win"
rolled_size=$(stat -c %s "$TEST_TMP/stdout")
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
expected_size=$(stat -c %s "$TEST_TMP/expected")
[ "$(stat -c %s "$TEST_TMP/stdout")" -gt "$expected_size" ] || fail "Enter printed no dice"
head -c "$expected_size" "$TEST_TMP/stdout" | cmp -s - "$TEST_TMP/expected" ||
  fail "the start-up output changed after Enter"
[ "$(grep -c 'Star Info Dump' "$TEST_TMP/stdout")" = 1 ] || fail "Enter printed a report again"
[ "$(stat -c %s "$TEST_TMP/stdout")" = "$rolled_size" ] ||
  fail "Enter's dice reached stdout only when the viewer ended"
echo "ok"
