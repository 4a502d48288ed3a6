#!/usr/bin/env bash
# T labels the bodies: the picture changes, T again gives back the picture without labels
# exactly, and with labels on the window shows what orvane-render --labels draws for the same
# view, pixel for pixel, also after the selection and the view have changed.
ORVANE=$1 RENDER=$2 SHOTS=${3:-.}
source "$(dirname "$0")/../support/lib.sh"
KEY=1765500179

start_x
start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
settled_shot "$win" "$SHOTS/e2e-labels-off.png"

press "$win" t
changed_shot "$win" "$SHOTS/e2e-labels-off.png" "$SHOTS/e2e-labels-on.png" || fail "T changed nothing"
same_as_render "$win" "$SHOTS/e2e-labels-on.png" --key "$KEY" --labels

press "$win" t
changed_shot "$win" "$SHOTS/e2e-labels-on.png" "$TEST_TMP/off-again.png" || fail "T again changed nothing"
same_picture "$SHOTS/e2e-labels-off.png" "$TEST_TMP/off-again.png" ||
  fail "T twice did not give back the picture ($(pixels_differing "$SHOTS/e2e-labels-off.png" "$TEST_TMP/off-again.png") pixels differ)"

# Labels on a changed view: slot 3 selected, lighting and orbits off, the nearest filter.
previous="$TEST_TMP/off-again.png"
for key in t End End End l o f; do
  press "$win" "$key"
  changed_shot "$win" "$previous" "$TEST_TMP/step.png" || fail "$key changed nothing"
  cp "$TEST_TMP/step.png" "$TEST_TMP/previous.png"
  previous="$TEST_TMP/previous.png"
done
cp "$previous" "$SHOTS/e2e-labels-view.png"
same_as_render "$win" "$SHOTS/e2e-labels-view.png" --key "$KEY" --labels --select 3 --no-lighting \
  --no-orbits --filter 0
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
echo "ok"
