#!/usr/bin/env bash
# H shows the list of keys over the scene and H again gives back exactly the picture without it,
# on the start-up view and on a bright one (inside the star); plain H leaves stdout alone.
ORVANE=$1 ROLL=$2 SHOTS=${3:-.}
source "$(dirname "$0")/../support/lib.sh"
KEY=1765500179

start_x
start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1

for view in dark bright; do
  if [ "$view" = bright ]; then
    # The wheel into the star: its texture fills the window.
    for _ in 1 2 3; do xdotool click --window "$win" 4; done
    changed_shot "$win" "$TEST_TMP/dark.png" "$TEST_TMP/bright.png" || fail "the wheel did not zoom"
  fi
  settled_shot "$win" "$TEST_TMP/$view.png"
  press "$win" h
  changed_shot "$win" "$TEST_TMP/$view.png" "$TEST_TMP/$view-help.png" || fail "H showed nothing on the $view view"
  cp "$TEST_TMP/$view-help.png" "$SHOTS/e2e-help-$view.png"
  differing=$(pixels_differing "$TEST_TMP/$view.png" "$TEST_TMP/$view-help.png")
  # The box covers a good part of the middle of a 640x480 window.
  [ "$differing" -gt 40000 ] || fail "H changed only $differing pixels of the $view view"
  # Between its two columns it is dark, whatever lies behind.
  mean=$(convert "$TEST_TMP/$view-help.png" -crop 8x250+206+120 -colorspace Gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m < 0.25) }' || fail "the help box is not dark on the $view view ($mean)"
  press "$win" h
  changed_shot "$win" "$TEST_TMP/$view-help.png" "$TEST_TMP/$view-again.png" || fail "H again left the help up"
  same_picture "$TEST_TMP/$view.png" "$TEST_TMP/$view-again.png" ||
    fail "H twice did not give back the $view picture ($(pixels_differing "$TEST_TMP/$view.png" "$TEST_TMP/$view-again.png") pixels differ)"
done

press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
"$ROLL" "$KEY" | cmp -s - "$TEST_TMP/stdout" || fail "H changed stdout"
echo "ok"
