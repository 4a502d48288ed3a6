#!/usr/bin/env bash
# What the user sees when the window cannot be had: the full-screen fallback question (Yes:
# windowed, No: the program closes) and a window-creation error. A failure exits 1, not 0.
ORVANE=$1 SHOTS=${2:-.}
source "$(dirname "$0")/../support/lib.sh"

# Waits for the box captioned $1 whose text starts with the stderr line $2; its id in BOX.
expect_box() {
  BOX=$(find_window "$1")
  [ -n "$BOX" ] || fail "no box captioned '$1'"
  grep -qxF "$2" "$TEST_TMP/stderr" || fail "stderr lacks '$2'"
}

# A screen smaller than 640x480 has no full-screen mode for the viewer.
start_x 320x240
start_viewer --fullscreen --no-vsync --key 3
expect_box "Tolvek GL" "Tolvek GL: The Requested Fullscreen Mode Is Not Supported By"
wait_viewable "$BOX"
xd shot root "$SHOTS/e2e-fullscreen-refused.png" || true
press "$BOX" Return
win=$(find_window Orvane)
[ -n "$win" ] || fail "Yes to the fallback did not open a window"
[ "$(window_size "$win")" = 640x480 ] || fail "fallback window is $(window_size "$win")"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape after the fallback ended the viewer with $VIEWER_RC"

start_viewer --fullscreen --no-vsync --key 3
expect_box "Tolvek GL" "Tolvek GL: The Requested Fullscreen Mode Is Not Supported By"
press "$BOX" Escape
expect_box "ERROR" "ERROR: Program Will Now Close."
[ -n "$(window_now Orvane)" ] && fail "a window opened although the user declined"
press "$BOX" Return
wait_viewer 5
[ "$VIEWER_RC" = 1 ] || fail "declining the fallback exited with $VIEWER_RC, not 1"
stop_x

# A display without OpenGL: the window cannot be created.
start_x 1024x768 -extension GLX
start_viewer --windowed --key 3
expect_box "ERROR" "ERROR: Window Creation Error."
press "$BOX" Return
wait_viewer 5
[ "$VIEWER_RC" = 1 ] || fail "a failed window creation exited with $VIEWER_RC, not 1"
echo "ok"
