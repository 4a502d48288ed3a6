#!/usr/bin/env bash
# orvane-render draws, pixel for pixel, what the viewer's window shows for the same key, size and
# view: two systems, each at start or after keys (End, Home, L, O, F) and at two window sizes.
# orvane-render runs with no display at all.
ORVANE=$1 RENDER=$2 SHOTS=${3:-.}
source "$(dirname "$0")/../support/lib.sh"

# Whether the viewer in window $1 has drawn more than $2 frames.
drew_since() {
  frame_report "$1"
  [ "$FRAMES" -gt "$2" ]
}

# Presses keys one after the other, each once the one before has drawn its frame: a press that
# follows the release of the same key before the key table runs counts as the same press. Every
# key given changes the picture.
press_keys() {
  local win=$1 before
  shift
  for key in "$@"; do
    frames_idle "$win"
    before=$FRAMES
    press "$win" "$key"
    wait_until "$(wait_limit)" drew_since "$win" "$before" || fail "$key drew no frame"
  done
}

start_x

# A rich system (eleven slots, rings): the start-up picture, then slot 3 selected, lighting and
# orbits off and the nearest filter.
KEY=1765500179
ORVANE_REPORT_FRAMES=1 start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
same_as_render "$win" "$SHOTS/e2e-render-start.png" --key "$KEY"
press_keys "$win" End End End L O F
same_as_render "$win" "$SHOTS/e2e-render-keys.png" --key "$KEY" --select 3 --no-lighting --no-orbits \
  --filter 0
press "$win" Escape
wait_viewer 5

# A system whose first slot is a clouded planet, in a window made larger: nothing selected that
# exists (no panel) and the linear filter.
KEY=1765500029
ORVANE_REPORT_FRAMES=1 start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
xdotool windowsize --sync "$win" 800 600 || fail "cannot resize the window"
[ "$(window_size "$win")" = 800x600 ] || fail "window is $(window_size "$win"), not 800x600"
press_keys "$win" Home F F
same_as_render "$win" "$SHOTS/e2e-render-larger.png" --key "$KEY" --size 800x600 --select -1 --filter 1
press "$win" Escape
wait_viewer 5
echo "ok"
