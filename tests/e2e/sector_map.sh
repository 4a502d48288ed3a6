#!/usr/bin/env bash
# The sector's map in the window: Tab shows it (pixel for pixel what orvane-render --map draws at
# the same size), W, A, S and D move its highlight and show nothing, Enter and a click show a hex
# and go back to the scene, Tab and Escape go back without moving (Escape never quits there), and
# without a sector Tab says how to start one; the catalogue's names are on it, cut to the room
# they have. Leaves screenshots of the map at 640x480 (also with names) and at a full 1920x1080
# screen in $SHOTS.
ORVANE=$1 ROLL=$2 RENDER=$3 CATALOGUE=$4 SHOTS=${5:-.}
source "$(dirname "$0")/../support/lib.sh"

K=1765500000  # an 8x10 sector: hex CCRR holds K + (CC-1)*10 + RR-1


# The window pixel of hex $1's centre (CCRR) in a window $2 x $3 showing the whole 8x10 map.
hex_pixel() {
  awk -v hex="$1" -v w="$2" -v h="$3" 'BEGIN {
    side = 40; rise = sqrt(3) * side; c = int(hex / 100); r = hex % 100
    ex = 8 + 2 * side + 7 * 1.5 * side; ey = 8 + 10 * rise + rise / 2
    s = w / ex; if (h / ey < s) s = h / ey
    x = 4 + side + (c - 1) * 1.5 * side; y = 4 + rise / 2 + (r - 1) * rise + (c % 2 == 0 ? rise / 2 : 0)
    printf "%d %d\n", w / 2 + (x - ex / 2) * s, h / 2 + (y - ey / 2) * s }'
}

start_x 1920x1080
start_viewer --windowed --no-vsync --no-catalogue --sector "$K"
# Titled by its hex from the start.
win=$(find_window_titled Orvane) || exit 1
focus_window "$win"
title_becomes "$win" "Orvane - hex 0101 ($K)" || fail "the viewer did not start on hex 0101"
"$ROLL" "$K" >"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" || fail "stdout is not hex 0101's system"
settled_shot "$win" "$TEST_TMP/scene.png"

# Tab: the map, the same picture as orvane-render's.
press "$win" Tab
changed_shot "$win" "$TEST_TMP/scene.png" "$TEST_TMP/map.png" || fail "Tab did not show the map"
same_as_render "$win" "$SHOTS/e2e-map-640x480.png" --sector "$K" --sector-size 8x10 --map
# H lists the map's keys over it, and takes them away again.
press "$win" h
changed_shot "$win" "$SHOTS/e2e-map-640x480.png" "$SHOTS/e2e-map-help.png" ||
  fail "H on the map showed no list of its keys"
press "$win" h
changed_shot "$win" "$SHOTS/e2e-map-help.png" "$TEST_TMP/map.png" || fail "H did not close the list"
same_picture "$TEST_TMP/map.png" "$SHOTS/e2e-map-640x480.png" || fail "the map is not as it was after H, H"

# W, A, S, D move the highlight only: the picture changes, the title and stdout do not.
before="$TEST_TMP/map.png"
n=0
for key in d s s a d; do
  n=$((n + 1))
  press "$win" "$key"
  changed_shot "$win" "$before" "$TEST_TMP/map-$n.png" || fail "$key did not move the highlight"
  before="$TEST_TMP/map-$n.png"
done
is_titled "$win" "Orvane - hex 0101 ($K)" || fail "moving the highlight changed the title"
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "moving the highlight printed a system"
# Enter shows the highlighted hex (0203 now) as a move there would, and the scene comes back.
press "$win" Return
title_becomes "$win" "Orvane - hex 0203 ($((K + 12)))" ||
  fail "Enter on the map did not show hex 0203: the title is $TITLE"
"$ROLL" $((K + 12)) >>"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" || fail "Enter on the map did not print hex 0203's system"
settled_shot "$win" "$TEST_TMP/scene-0203.png"

# Tab then Escape: back to the same scene; the viewer stays up. Tab twice the same.
for back in Escape Tab; do
  press "$win" Tab
  changed_shot "$win" "$TEST_TMP/scene-0203.png" "$TEST_TMP/map-again.png" ||
    fail "Tab did not show the map again"
  press "$win" d
  press "$win" "$back"
  changed_shot "$win" "$TEST_TMP/map-again.png" "$TEST_TMP/back.png" || fail "$back left the map up"
  viewer_running || fail "$back on the map ended the viewer"
  same_picture "$TEST_TMP/back.png" "$TEST_TMP/scene-0203.png" ||
    fail "$back on the map did not give back the scene as it was"
  is_titled "$win" "Orvane - hex 0203 ($((K + 12)))" || fail "$back on the map moved"
done

# A click on hex 0503 shows it.
press "$win" Tab
changed_shot "$win" "$TEST_TMP/scene-0203.png" "$TEST_TMP/map-click.png" || fail "Tab showed no map"
read -r x y < <(hex_pixel 0503 640 480)
click_at "$win" "$x" "$y"
title_becomes "$win" "Orvane - hex 0503 ($((K + 42)))" ||
  fail "a click at $x,$y did not show hex 0503: the title is $TITLE"

# The whole screen: the map at 1920x1080, again as orvane-render draws it.
xdotool windowsize --sync "$win" 1920 1080 || fail "cannot resize the window"
[ "$(window_size "$win")" = 1920x1080 ] || fail "window is $(window_size "$win"), not 1920x1080"
press "$win" Tab
frames_idle "$win"
# The map opens on the shown hex; back on 0101 it is the map orvane-render draws.
press "$win" Escape
press "$win" BackSpace
press "$win" BackSpace
title_becomes "$win" "Orvane - hex 0101 ($K)" || fail "Backspace did not go back to hex 0101"
press "$win" Tab
same_as_render "$win" "$SHOTS/e2e-map-fullscreen.png" --sector "$K" --sector-size 8x10 --map \
  --size 1920x1080
# On the top row, W says why, in the window and on stderr.
press "$win" w
stderr_says "orvane: hex 0101 is in the sector's top row; there is no hex above it" ||
  fail "W at the top row said nothing"
press "$win" Escape
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape on the scene ended the viewer with $VIEWER_RC"

# Names from the catalogue: whole, cut with three dots, outside the sector left out; the map is
# still orvane-render's given the same catalogue.
names="$TEST_TMP/names.sqlite3"
"$CATALOGUE" --catalogue "$names" add "$K" --name "Kepler's Rest" >/dev/null &&
  "$CATALOGUE" --catalogue "$names" add $((K + 11)) --name "The Very Long Name of Somewhere Far" \
    >/dev/null &&
  "$CATALOGUE" --catalogue "$names" add $((K + 80)) --name "Outside" >/dev/null ||
  fail "cannot write the catalogue of names"
start_viewer --windowed --no-vsync --catalogue "$names" --sector "$K"
win=$(find_window_titled Orvane) || exit 1
focus_window "$win"
title_becomes "$win" "Orvane - Kepler's Rest · hex 0101 ($K)" || fail "the catalogue's name is not in the title"
press "$win" Tab
same_as_render "$win" "$SHOTS/e2e-map-names.png" --sector "$K" --map --catalogue "$names"
press "$win" Escape
press "$win" Escape
wait_viewer 5

# Without a sector, Tab says how to start one.
start_viewer --windowed --no-vsync --no-catalogue --key "$K"
win=$(viewer_window) || exit 1
press "$win" Tab
stderr_says "orvane: Tab shows the map of a sector, and there is none; start orvane with --sector KEY" ||
  fail "Tab without a sector said nothing"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
echo "ok"
