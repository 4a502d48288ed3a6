#!/usr/bin/env bash
# orvane-render draws, pixel for pixel, what the viewer's window shows for the same key, size and
# view: two systems, each at start or after keys (End, Home, L, O, F) and at two window sizes.
# orvane-render runs with no display at all.
ORVANE=$1 RENDER=$2 SHOTS=${3:-.}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/view_lib.sh"

# Takes a screenshot of window $1 into $2; true when it is image $3 to the pixel; the count of
# pixels apart is left in `differing`.
window_shows() {
  import -window "$1" "$2" || fail "cannot take a screenshot of window $1"
  differing=$(compare -metric AE "$2" "$3" "${2%.png}-diff.png" 2>&1)
  [ "$differing" = 0 ]
}

# Whether the viewer in window $1 has drawn more than $2 frames.
drew_since() {
  frame_report "$1"
  [ "$FRAMES" -gt "$2" ]
}

# Renders with the options after $2 (the file) and waits for window $1, once the viewer owes no
# frames, to show exactly that picture; leaves the window's last screenshot in $2.
same_as_render() {
  local win=$1 shot=$2
  shift 2
  local rendered="${shot%.png}-rendered.png"
  # The window is drawn by Mesa's software rasterizer (Xvfb has no GPU); so is the picture here,
  # even on a machine where EGL would find a GPU.
  env -u DISPLAY LIBGL_ALWAYS_SOFTWARE=1 "$RENDER" "$@" -o "$rendered" 2>"$E2E_TMP/render-stderr" ||
    fail "orvane-render $* failed: $(cat "$E2E_TMP/render-stderr")"
  frames_idle "$win"
  # Idle, the viewer draws nothing more: the picture the X server shows can only become its last.
  differing=""
  wait_until "$(wait_limit)" window_shows "$win" "$shot" "$rendered" && return
  fail "orvane-render $* differs from the window in $differing pixels (see $shot, $rendered)"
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
