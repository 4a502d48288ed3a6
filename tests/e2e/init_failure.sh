#!/usr/bin/env bash
# A Data folder without images: the scene cannot be set up, the user is told, the exit is 1.
ORVANE=$1
source "$(dirname "$0")/lib.sh"

start_x
mkdir "$E2E_TMP/work" "$E2E_TMP/work/Data"
cd "$E2E_TMP/work" || fail "no working folder"
start_viewer --windowed --key 5
BOX=$(find_window ERROR)
[ -n "$BOX" ] || fail "no error box for a Data folder without images"
grep -qxF "ERROR: Initialization Failed." "$E2E_TMP/stderr" || fail "stderr lacks the message"
grep -q "Data/sunmap.bmp" "$E2E_TMP/stderr" || fail "stderr does not name the missing image"
[ -n "$(window_now Orvane)" ] && fail "the window is still open behind the error box"
press "$BOX" Return
wait_viewer 5
[ "$VIEWER_RC" = 1 ] || fail "a failed set-up exited with $VIEWER_RC, not 1"
echo "ok"
