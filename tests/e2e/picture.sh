#!/usr/bin/env bash
# F10 saves the window's picture as orvane-KEY-YYYYMMDD-HHMMSS.png in the current folder, equal
# to a screenshot of the window pixel for pixel, never over an existing file; a folder that
# cannot take the file gets one line saying why, and the viewer keeps running.
ORVANE=$1 SHOTS=${2:-.}
source "$(dirname "$0")/../support/lib.sh"
KEY=1765500179
ORVANE=$(realpath "$ORVANE")
mkdir "$TEST_TMP/work"
cd "$TEST_TMP/work" || fail "no working folder"

start_x
start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
# A view of its own, so that the file is not simply the start-up picture.
settled_shot "$win" "$TEST_TMP/start.png"
press "$win" End
press "$win" L
changed_shot "$win" "$TEST_TMP/start.png" "$TEST_TMP/window.png" || fail "End and L changed nothing"

# The line naming the file comes once the file is in place.
lines=$(stderr_lines)
press "$win" F10
wait_stderr_lines $((lines + 1)) || fail "F10 said nothing"
saved=$(ls orvane-"$KEY"-*.png 2>/dev/null | head -1)
[ -n "$saved" ] || fail "F10 saved no file orvane-$KEY-*.png"
[[ "$saved" =~ ^orvane-$KEY-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "F10 named its file $saved"
grep -qxF "orvane: saved the picture as $saved" "$TEST_TMP/stderr" || fail "no line on stderr names $saved"
[ "$(identify -format %wx%h "$saved")" = 640x480 ] || fail "$saved is $(identify -format %wx%h "$saved")"
same_picture "$saved" "$TEST_TMP/window.png" ||
  fail "$saved differs from the window in $(pixels_differing "$saved" "$TEST_TMP/window.png") pixels"
cp "$saved" "$SHOTS/e2e-f10-saved.png"

# A second F10 (in the same second it takes the -2 name): a second file, the first untouched.
sum=$(md5sum <"$saved")
lines=$(stderr_lines)
press "$win" F10
wait_stderr_lines $((lines + 1)) || fail "a second F10 said nothing"
[ "$(ls orvane-"$KEY"-*.png | wc -l)" = 2 ] || fail "a second F10 did not save a second file"
[ "$(md5sum <"$saved")" = "$sum" ] || fail "the second F10 changed the first file"

# A folder that cannot take the file (removed under the viewer): one line why; it keeps running.
cd "$TEST_TMP" && rm -rf "$TEST_TMP/work"
# The Ctrl+C after F10 proves by its own line that the viewer went on and said nothing more.
lines=$(stderr_lines)
press "$win" F10
press "$win" ctrl+c
wait_stderr_lines $((lines + 2)) || fail "no line for the failed save, or the viewer stopped"
viewer_running || fail "the viewer ended when the picture could not be saved"
[ "$(stderr_lines)" = $((lines + 2)) ] || fail "not one line for the failed save"
viewer_stderr | tail -2 | head -1 |
  grep -q "^orvane: could not save the picture: .*orvane-$KEY-.*\.png: No such file or directory$" ||
  fail "the failure does not name the file and say why: $(viewer_stderr | tail -2 | head -1)"
viewer_stderr | tail -1 | grep -q "^orvane: copied key $KEY to the clipboard$" ||
  fail "the viewer did not go on after the failed save: $(viewer_stderr | tail -1)"

press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
echo "ok"
