#!/usr/bin/env bash
# Image folders as the viewer meets them: a Data folder in the working directory without the
# images (empty) does not hide the ones beside the program, and a viewer that finds none anywhere
# tells the user, names every folder and why it was passed over, and exits 1.
ORVANE=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/view_lib.sh"
ORVANE=$(realpath "$ORVANE")

start_x
mkdir -p "$E2E_TMP/plain" "$E2E_TMP/work/Data"

# The start-up picture with the images found beside the program...
cd "$E2E_TMP/plain" || fail "no working folder"
start_viewer --windowed --no-vsync --key 5
win=$(viewer_window) || exit 1
settled_shot "$win" "$E2E_TMP/plain.png"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "the viewer exited with $VIEWER_RC"

# ...is the same with an empty ./Data in the way.
cd "$E2E_TMP/work" || fail "no working folder"
start_viewer --windowed --no-vsync --key 5
win=$(viewer_window) || exit 1
settled_shot "$win" "$E2E_TMP/empty-data.png"
[ -z "$(window_now ERROR)" ] || fail "an empty ./Data gave an error box"
same_picture "$E2E_TMP/plain.png" "$E2E_TMP/empty-data.png" ||
  fail "an empty ./Data changed the start-up picture"
[ -n "$(viewer_stderr)" ] && fail "an empty ./Data made the viewer complain: $(viewer_stderr | head -1)"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "the viewer with an empty ./Data exited with $VIEWER_RC"

# A viewer copied away from its images: the scene cannot be set up, the user is told, exit 1.
mkdir "$E2E_TMP/lone"
cp "$ORVANE" "$E2E_TMP/lone/orvane"
ORVANE=$E2E_TMP/lone/orvane
start_viewer --windowed --key 5
BOX=$(find_window ERROR)
[ -n "$BOX" ] || fail "no error box for a viewer without images"
grep -qxF "ERROR: Initialization Failed." "$E2E_TMP/stderr" || fail "stderr lacks the message"
tried="Data has no sunmap.bmp, $E2E_TMP/lone/Data is missing, $E2E_TMP/share/orvane/Data is missing"
grep -qxF "orvane: no images found: $tried" "$E2E_TMP/stderr" ||
  fail "stderr does not name every folder and why it was passed over"
grep -q "Data/sunmap.bmp" "$E2E_TMP/stderr" || fail "stderr does not name the missing image"
[ -n "$(window_now Orvane)" ] && fail "the window is still open behind the error box"
press "$BOX" Return
wait_viewer 5
[ "$VIEWER_RC" = 1 ] || fail "a failed set-up exited with $VIEWER_RC, not 1"
echo "ok"
