#!/usr/bin/env bash
# orvane-render draws, pixel for pixel, what the viewer's window shows for the same key, size and
# view: two systems, each at start or after keys (End, Home, L, O, F) and at two window sizes.
# orvane-render runs with no display at all.
ORVANE=$1 RENDER=$2 SHOTS=${3:-.}
source "$(dirname "$0")/lib.sh"

# The window's picture as the X server holds it, saved as $2.
shoot() {
  sleep 1.5  # two frames after the last change, and the window's settling time, are long past
  import -window "$1" "$2" || fail "cannot take a screenshot of window $1"
}

# Renders with the options after $1 (the file) and compares with the screenshot $1.
same_as_render() {
  local shot=$1
  shift
  local rendered="${shot%.png}-rendered.png"
  # The window is drawn by Mesa's software rasterizer (Xvfb has no GPU); so is the picture here,
  # even on a machine where EGL would find a GPU.
  env -u DISPLAY LIBGL_ALWAYS_SOFTWARE=1 "$RENDER" "$@" -o "$rendered" 2>"$E2E_TMP/render-stderr" ||
    fail "orvane-render $* failed: $(cat "$E2E_TMP/render-stderr")"
  local differing
  differing=$(compare -metric AE "$shot" "$rendered" "${shot%.png}-diff.png" 2>&1)
  [ "$differing" = 0 ] || fail "orvane-render $* differs from the window in $differing pixels" \
    "(see $shot, $rendered)"
}

# Presses keys one after the other, leaving the viewer time for a pass between them: a press
# that follows the release of the same key before the key table runs counts as the same press.
press_keys() {
  local win=$1
  shift
  for key in "$@"; do
    press "$win" "$key"
    sleep 0.4
  done
}

start_x

# A rich system (eleven slots, rings): the start-up picture, then slot 3 selected, lighting and
# orbits off and the nearest filter.
KEY=1765500179
start_viewer --windowed --no-vsync --key "$KEY"
win=$(find_window Orvane)
[ -n "$win" ] || fail "no window titled Orvane"
shoot "$win" "$SHOTS/e2e-render-start.png"
same_as_render "$SHOTS/e2e-render-start.png" --key "$KEY"
press_keys "$win" End End End L O F
shoot "$win" "$SHOTS/e2e-render-keys.png"
same_as_render "$SHOTS/e2e-render-keys.png" --key "$KEY" --select 3 --no-lighting --no-orbits \
  --filter 0
press "$win" Escape
wait_viewer 5

# A system whose first slot is a clouded planet, in a window made larger: nothing selected that
# exists (no panel) and the linear filter.
KEY=1765500029
start_viewer --windowed --no-vsync --key "$KEY"
win=$(find_window Orvane)
[ -n "$win" ] || fail "no window titled Orvane"
xdotool windowsize --sync "$win" 800 600 || fail "cannot resize the window"
[ "$(window_size "$win")" = 800x600 ] || fail "window is $(window_size "$win"), not 800x600"
press_keys "$win" Home F F
shoot "$win" "$SHOTS/e2e-render-larger.png"
same_as_render "$SHOTS/e2e-render-larger.png" --key "$KEY" --size 800x600 --select -1 --filter 1
press "$win" Escape
wait_viewer 5
echo "ok"
