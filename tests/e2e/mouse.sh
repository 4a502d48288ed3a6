#!/usr/bin/env bash
# The mouse: a drag turns the view and a wheel zooms (picture and readouts change, stdout does
# not); a click on the star after End gives back the star panel, exactly; a click on empty space
# changes nothing; a mouse moving over the window without a button draws no frame.
ORVANE=$1 ROLL=$2 SHOTS=${3:-.}
source "$(dirname "$0")/../support/lib.sh"
KEY=1765500179

start_x
ORVANE_REPORT_FRAMES=1 start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/start.png"
"$ROLL" "$KEY" >"$TEST_TMP/expected"

# Moving over the window without a button draws nothing: the frames drawn, counted by the viewer
# itself, are the same before and after 100 moves, once it has taken the key press after them.
frames_idle "$win"
before=$FRAMES
for _ in $(seq 100); do
  xdotool mousemove --window "$win" $((RANDOM % 600 + 20)) $((RANDOM % 440 + 20))
done
frame_report "$win"
echo "frames drawn while the mouse moved 100 times without a button: $((FRAMES - before)) (after $before)"
[ "$FRAMES" = "$before" ] || fail "$((FRAMES - before)) frames drawn for bare mouse motion"
[ "$FRAMES_IDLE" = 1 ] || fail "bare mouse motion left frames owed"
settled_shot "$win" "$TEST_TMP/moved.png"
same_picture "$TEST_TMP/start.png" "$TEST_TMP/moved.png" || fail "bare mouse motion changed the picture"

# A click on empty space (a corner, away from the panel) selects nothing: no frame by the time
# the viewer takes the key press after it.
click_at "$win" 600 60
frame_report "$win"
[ "$FRAMES" = "$before" ] || fail "a click on empty space drew $((FRAMES - before)) frames"
settled_shot "$win" "$TEST_TMP/empty-click.png"
same_picture "$TEST_TMP/start.png" "$TEST_TMP/empty-click.png" || fail "a click on empty space changed the picture"

# End shows slot 1's panel; a click on the star in the middle brings the start-up picture back.
press "$win" End
changed_shot "$win" "$TEST_TMP/start.png" "$TEST_TMP/slot1.png" || fail "End did not change the panel"
click_at "$win" 320 240
changed_shot "$win" "$TEST_TMP/slot1.png" "$TEST_TMP/star-again.png" || fail "the click changed nothing"
same_picture "$TEST_TMP/start.png" "$TEST_TMP/star-again.png" ||
  fail "a click on the star after End did not give back the star panel ($(pixels_differing "$TEST_TMP/start.png" "$TEST_TMP/star-again.png") pixels differ)"

# A drag turns the view: another picture and other angles in the readouts.
drag "$win" 200 300 160 60
changed_shot "$win" "$TEST_TMP/start.png" "$TEST_TMP/dragged.png" || fail "the drag changed nothing"
readouts "$TEST_TMP/start.png" "$TEST_TMP/r0.png"
readouts "$TEST_TMP/dragged.png" "$TEST_TMP/r1.png"
same_picture "$TEST_TMP/r0.png" "$TEST_TMP/r1.png" && fail "the drag left the readouts alone"
cp "$TEST_TMP/dragged.png" "$SHOTS/e2e-mouse-dragged.png"

# The wheel away from the user comes closer: picture and zoom readout change again.
for _ in 1 2; do xdotool click --window "$win" 4; done
changed_shot "$win" "$TEST_TMP/dragged.png" "$TEST_TMP/wheeled.png" || fail "the wheel changed nothing"
readouts "$TEST_TMP/wheeled.png" "$TEST_TMP/r2.png"
same_picture "$TEST_TMP/r1.png" "$TEST_TMP/r2.png" && fail "the wheel left the readouts alone"
# And back towards the user: the dragged picture again, exactly.
for _ in 1 2; do xdotool click --window "$win" 5; done
changed_shot "$win" "$TEST_TMP/wheeled.png" "$TEST_TMP/unwheeled.png" || fail "the wheel back changed nothing"
same_picture "$TEST_TMP/dragged.png" "$TEST_TMP/unwheeled.png" || fail "wheeling back did not give back the picture"

press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "the mouse changed stdout"
echo "ok"
