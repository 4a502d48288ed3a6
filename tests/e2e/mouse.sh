#!/usr/bin/env bash
# The mouse: a drag turns the view and a wheel zooms (picture and readouts change, stdout does
# not); a click on the star after End gives back the star panel, exactly; a click on empty space
# changes nothing; a mouse moving over the window without a button costs (almost) nothing.
ORVANE=$1 ROLL=$2 SHOTS=${3:-.}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/view_lib.sh"
KEY=1765500179

start_x
start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
settled_shot "$win" "$E2E_TMP/start.png"
"$ROLL" "$KEY" >"$E2E_TMP/expected"

# Moving over the window without a button: no redraws, so (almost) no CPU. 5% of a core over
# the three seconds, with room for the X events themselves.
before=$(cpu_ticks "$VIEWER_PID")
end=$((SECONDS + 3))
while [ $SECONDS -lt $end ]; do
  xdotool mousemove --window "$win" $((RANDOM % 600 + 20)) $((RANDOM % 440 + 20))
done
used=$(($(cpu_ticks "$VIEWER_PID") - before))
ticks=$(getconf CLK_TCK)
echo "CPU while the mouse moved for 3 s without a button: $used ticks of $((3 * ticks))"
[ "$used" -le $((3 * ticks * 5 / 100)) ] || fail "$used ticks of CPU in 3 s of bare mouse motion"
settled_shot "$win" "$E2E_TMP/moved.png"
same_picture "$E2E_TMP/start.png" "$E2E_TMP/moved.png" || fail "bare mouse motion changed the picture"

# A click on empty space (a corner, away from the panel) selects nothing.
click_at "$win" 600 60
sleep 0.5
settled_shot "$win" "$E2E_TMP/empty-click.png"
same_picture "$E2E_TMP/start.png" "$E2E_TMP/empty-click.png" || fail "a click on empty space changed the picture"

# End shows slot 1's panel; a click on the star in the middle brings the start-up picture back.
press "$win" End
changed_shot "$win" "$E2E_TMP/start.png" "$E2E_TMP/slot1.png" || fail "End did not change the panel"
click_at "$win" 320 240
changed_shot "$win" "$E2E_TMP/slot1.png" "$E2E_TMP/star-again.png" || fail "the click changed nothing"
same_picture "$E2E_TMP/start.png" "$E2E_TMP/star-again.png" ||
  fail "a click on the star after End did not give back the star panel ($(pixels_differing "$E2E_TMP/start.png" "$E2E_TMP/star-again.png") pixels differ)"

# A drag turns the view: another picture and other angles in the readouts.
drag "$win" 200 300 160 60
changed_shot "$win" "$E2E_TMP/start.png" "$E2E_TMP/dragged.png" || fail "the drag changed nothing"
readouts "$E2E_TMP/start.png" "$E2E_TMP/r0.png"
readouts "$E2E_TMP/dragged.png" "$E2E_TMP/r1.png"
same_picture "$E2E_TMP/r0.png" "$E2E_TMP/r1.png" && fail "the drag left the readouts alone"
cp "$E2E_TMP/dragged.png" "$SHOTS/e2e-mouse-dragged.png"

# The wheel away from the user comes closer: picture and zoom readout change again.
for _ in 1 2; do xdotool click --window "$win" 4; done
changed_shot "$win" "$E2E_TMP/dragged.png" "$E2E_TMP/wheeled.png" || fail "the wheel changed nothing"
readouts "$E2E_TMP/wheeled.png" "$E2E_TMP/r2.png"
same_picture "$E2E_TMP/r1.png" "$E2E_TMP/r2.png" && fail "the wheel left the readouts alone"
# And back towards the user: the dragged picture again, exactly.
for _ in 1 2; do xdotool click --window "$win" 5; done
changed_shot "$win" "$E2E_TMP/wheeled.png" "$E2E_TMP/unwheeled.png" || fail "the wheel back changed nothing"
same_picture "$E2E_TMP/dragged.png" "$E2E_TMP/unwheeled.png" || fail "wheeling back did not give back the picture"

press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
cmp -s "$E2E_TMP/expected" "$E2E_TMP/stdout" || fail "the mouse changed stdout"
echo "ok"
