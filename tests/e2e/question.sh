#!/usr/bin/env bash
# Without options the viewer asks about full screen; Escape answers No and gives a 640x480
# window. A quit request ends the program with 0. Where no box can be shown, windowed it is.
ORVANE=$1 SHOTS=${2:-.}
source "$(dirname "$0")/../support/lib.sh"

start_x
start_viewer --no-vsync --key 7
box=$(find_window "Start FullScreen?")
[ -n "$box" ] || fail "no start-up question box"
wait_stderr_lines 1 || fail "the question is not on stderr"
xd shot root "$SHOTS/e2e-question.png" || true
grep -qx "Start FullScreen?: Would You Like To Run In Fullscreen Mode?" "$TEST_TMP/stderr" ||
  fail "the question is not on stderr"
# The box is up, so the viewer waits in it: no window can open before the answer.
[ -n "$(window_now Orvane)" ] && fail "the window opened before the answer"

press "$box" Escape
win=$(find_window Orvane)
[ -n "$win" ] || fail "no window after answering No"
[ "$(window_size "$win")" = 640x480 ] || fail "window is $(window_size "$win"), not 640x480"

# The window system's quit request (as when the window is closed).
kill -TERM "$VIEWER_PID"
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "a quit request ended the viewer with $VIEWER_RC"
stop_x

# An X server without the core fonts SDL draws its boxes with: no box can appear. The question
# stays on stderr and the answer is the one that changes no display mode: windowed.
start_x 1024x768 -fp built-ins
start_viewer --no-vsync --key 7
win=$(find_window Orvane)
[ -n "$win" ] || fail "no window when the question could not be shown"
[ "$(window_size "$win")" = 640x480 ] || fail "window is $(window_size "$win"), not 640x480"
grep -qx "Start FullScreen?: Would You Like To Run In Fullscreen Mode?" "$TEST_TMP/stderr" ||
  fail "the unshown question is not on stderr"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
echo "ok"
