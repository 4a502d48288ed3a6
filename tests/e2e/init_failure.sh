#!/usr/bin/env bash
# Image folders as the viewer meets them: a Data folder in the working directory without the
# images (empty), or of junk files named as them, does not hide the ones beside the program; a
# single image that does not decode leaves its surface untextured; and a viewer that finds none
# anywhere tells the user in one line, naming every folder and why it was passed over, and exits 1.
ORVANE=$1
source "$(dirname "$0")/../support/lib.sh"
ORVANE=$(realpath "$ORVANE")

start_x
mkdir -p "$TEST_TMP/plain" "$TEST_TMP/work/Data"

# The start-up picture with the images found beside the program...
cd "$TEST_TMP/plain" || fail "no working folder"
start_viewer --windowed --no-vsync --key 5
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/plain.png"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "the viewer exited with $VIEWER_RC"

# ...is the same with an empty ./Data in the way.
cd "$TEST_TMP/work" || fail "no working folder"
start_viewer --windowed --no-vsync --key 5
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/empty-data.png"
[ -z "$(window_now ERROR)" ] || fail "an empty ./Data gave an error box"
same_picture "$TEST_TMP/plain.png" "$TEST_TMP/empty-data.png" ||
  fail "an empty ./Data changed the start-up picture"
[ -n "$(viewer_stderr)" ] && fail "an empty ./Data made the viewer complain: $(viewer_stderr | head -1)"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "the viewer with an empty ./Data exited with $VIEWER_RC"

# ...and with six junk files named as the images in ./Data: one line names the first of them
# and why it was passed over.
mkdir -p "$TEST_TMP/junk/Data"
for name in sunmap earthcloudmap earthcloudmapmask earthmap jupitermap venusmap; do
  echo "not an image" >"$TEST_TMP/junk/Data/$name.bmp"
done
cd "$TEST_TMP/junk" || fail "no working folder"
start_viewer --windowed --no-vsync --key 5
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/junk-data.png"
same_picture "$TEST_TMP/plain.png" "$TEST_TMP/junk-data.png" ||
  fail "junk in ./Data changed the start-up picture"
beside=$(realpath "$(dirname "$ORVANE")")/Data
[ "$(viewer_stderr)" = "orvane: images from $beside; Data has sunmap.bmp, but it cannot be read: too short for a BMP file (13 bytes)" ] ||
  fail "junk in ./Data: $(viewer_stderr)"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "the viewer with junk in ./Data exited with $VIEWER_RC"

# A viewer copied away with its images, one of them junk: the window opens all the same, that
# surface without its texture, and one line names the image and why.
mkdir -p "$TEST_TMP/spoilt/Data"
cp "$beside"/*.bmp "$TEST_TMP/spoilt/Data/"
echo "not an image" >"$TEST_TMP/spoilt/Data/sunmap.bmp"
cp "$ORVANE" "$TEST_TMP/spoilt/orvane"
cd "$TEST_TMP/spoilt" || fail "no working folder"
ORVANE=$TEST_TMP/spoilt/orvane start_viewer --windowed --no-vsync --key 5
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/spoilt.png"
[ -z "$(window_now ERROR)" ] || fail "one broken image gave an error box"
same_picture "$TEST_TMP/plain.png" "$TEST_TMP/spoilt.png" && fail "the star kept a texture it has no image for"
why="has sunmap.bmp, but it cannot be read: too short for a BMP file (13 bytes)"
[ "$(viewer_stderr)" = "orvane: no images found: Data $why; $TEST_TMP/spoilt/Data $why; $TEST_TMP/share/orvane/Data is missing" ] ||
  fail "one broken image: $(viewer_stderr)"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "the viewer with one broken image exited with $VIEWER_RC"

# A viewer copied away from its images: the scene cannot be set up, the user is told, exit 1.
cd "$TEST_TMP/work" || fail "no working folder"
mkdir "$TEST_TMP/lone"
cp "$ORVANE" "$TEST_TMP/lone/orvane"
ORVANE=$TEST_TMP/lone/orvane
start_viewer --windowed --key 5
BOX=$(find_window ERROR)
[ -n "$BOX" ] || fail "no error box for a viewer without images"
grep -qxF "ERROR: Initialization Failed." "$TEST_TMP/stderr" || fail "stderr lacks the message"
tried="Data has no sunmap.bmp; $TEST_TMP/lone/Data is missing; $TEST_TMP/share/orvane/Data is missing"
grep -qxF "orvane: no images found: $tried" "$TEST_TMP/stderr" ||
  fail "stderr does not name every folder and why it was passed over"
[ "$(stderr_lines)" = 2 ] ||
  fail "not one line for the images and one for the box: $(cat "$TEST_TMP/stderr")"
[ -n "$(window_now Orvane)" ] && fail "the window is still open behind the error box"
press "$BOX" Return
wait_viewer 5
[ "$VIEWER_RC" = 1 ] || fail "a failed set-up exited with $VIEWER_RC, not 1"
echo "ok"
