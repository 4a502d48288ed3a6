#!/usr/bin/env bash
# What the window says besides the picture, in a window and in full screen alike: a line the
# viewer prints for its user (an edge refusal here) also along the bottom of the window until its
# time is up, and where the user is in the top right corner (the hex in a sector, the catalogued
# name in any script, the key), the title saying the same in one form. Nothing else in the
# picture changes; a plain system outside a sector and the catalogue keeps the picture and the
# title it always had.
ORVANE=$1 RENDER=$2 CATALOGUE=$3 SHOTS=${4:-.}
source "$(dirname "$0")/../support/lib.sh"
K=1765500000  # a 3x2 sector: column 1 holds K, K+1; column 2 K+2, K+3
NAME="Ærø Ωmega Кеплер"
FILE="$TEST_TMP/campaign.sqlite3"

# Image $1 without the corner line's rows (the top 21) and the bottom line's (40), into $2.
middle() { crop "$1" 0 21 0 -40 "$2"; }
# Image $1 without the corner line's rows, into $2; only those rows, into $3.
below_corner() { crop "$1" 0 21 0 0 "$2"; }
corner_rows() { crop "$1" 0 0 0 21 "$2"; }
# Image $1's bottom 40 rows into $2.
bottom_rows() { crop "$1" 0 -40 0 0 "$2"; }

# The picture of window $1 once it differs from image $2 and holds still, into $3. Without a
# frame report, which would wait for the window's line to go.
shown_shot() {
  wait_until "$(wait_limit)" shot_differs "$1" "$2" "$3" || return 1
  wait_until "$(wait_limit)" shot_again_same "$1" "$3"
}

# orvane-render's picture of key $1 at size $2 into $3, drawn by Mesa's software rasterizer as
# the window under Xvfb is.
render() {
  env -u DISPLAY LIBGL_ALWAYS_SOFTWARE=1 "$RENDER" --key "$1" --size "$2" -o "$3" \
    2>"$TEST_TMP/render-stderr" || fail "orvane-render --key $1 failed: $(cat "$TEST_TMP/render-stderr")"
}

# Window $1's picture ($2) is orvane-render's of key $3 at size $4 but for the corner line, which
# is there. $5 names the picture in messages.
corner_on_render() {
  render "$3" "$4" "$TEST_TMP/rendered.png"
  below_corner "$2" "$TEST_TMP/a.png"
  below_corner "$TEST_TMP/rendered.png" "$TEST_TMP/b.png"
  same_picture "$TEST_TMP/a.png" "$TEST_TMP/b.png" ||
    fail "$5: below the corner line the picture is not the system's ($(pixels_differing "$TEST_TMP/a.png" "$TEST_TMP/b.png") pixels differ)"
  corner_rows "$2" "$TEST_TMP/a.png"
  corner_rows "$TEST_TMP/rendered.png" "$TEST_TMP/b.png"
  same_picture "$TEST_TMP/a.png" "$TEST_TMP/b.png" && fail "$5: no corner line"
  return 0
}

# An edge refusal, key $1 at hex $2: said on stderr, and along the bottom of window $win (image
# $3 is the picture before, $4 gets the one with the line) with nothing else changed; once the
# line's time is up, the picture is the one before again.
edge_said_in_window() {
  press "$win" "$1"
  stderr_says "orvane: hex $2 is in the sector's" || fail "$1 at hex $2 said nothing"
  shown_shot "$win" "$3" "$4" || fail "$1 at hex $2: the window did not change"
  middle "$3" "$TEST_TMP/a.png"
  middle "$4" "$TEST_TMP/b.png"
  same_picture "$TEST_TMP/a.png" "$TEST_TMP/b.png" ||
    fail "$1 at hex $2 changed more than the bottom line"
  bottom_rows "$3" "$TEST_TMP/a.png"
  bottom_rows "$4" "$TEST_TMP/b.png"
  same_picture "$TEST_TMP/a.png" "$TEST_TMP/b.png" && fail "$1 at hex $2: no line at the bottom"
  settled_shot "$win" "$TEST_TMP/gone.png"
  same_picture "$3" "$TEST_TMP/gone.png" || fail "$1 at hex $2: the line never went"
}

"$CATALOGUE" add $((K + 2)) --name "$NAME" --catalogue "$FILE" >/dev/null ||
  fail "orvane-catalogue add failed"

# --- In a window.
start_x
start_viewer --windowed --no-vsync --sector "$K" --size 3x2 --catalogue "$FILE"
win=$(find_window_titled Orvane) || exit 1
title_becomes "$win" "Orvane - hex 0101 ($K)" || fail "the title is '$TITLE', not hex 0101"
settled_shot "$win" "$TEST_TMP/start.png"
corner_on_render "$win" "$TEST_TMP/start.png" "$K" 640x480 "hex 0101"
edge_said_in_window a 0101 "$TEST_TMP/start.png" "$TEST_TMP/edge.png"
cp "$TEST_TMP/edge.png" "$SHOTS/e2e-status-windowed.png"

# A catalogued system: its name, letters of any script drawn as letters.
press "$win" d
title_becomes "$win" "Orvane - $NAME · hex 0201 ($((K + 2)))" ||
  fail "the title is '$TITLE', not the name and hex 0201"
settled_shot "$win" "$TEST_TMP/named.png"
corner_on_render "$win" "$TEST_TMP/named.png" $((K + 2)) 640x480 "hex 0201, catalogued"
cp "$TEST_TMP/named.png" "$SHOTS/e2e-corner-named.png"
press "$win" Escape
wait_viewer 10
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"

# A plain system, outside a sector and the catalogue: the title and picture it always had.
start_viewer --windowed --no-vsync --key $((K + 5)) --catalogue "$FILE"
win=$(find_window_titled Orvane) || exit 1
settled_shot "$win" "$TEST_TMP/plain.png"
title_is "$win" Orvane
render $((K + 5)) 640x480 "$TEST_TMP/plain-rendered.png"
same_picture "$TEST_TMP/plain.png" "$TEST_TMP/plain-rendered.png" ||
  fail "a plain system's picture changed ($(pixels_differing "$TEST_TMP/plain.png" "$TEST_TMP/plain-rendered.png") pixels)"
press "$win" Escape
wait_viewer 10
stop_x

# --- In full screen, on a screen of the viewer's own size.
start_x 640x480
start_viewer --fullscreen --no-vsync --sector "$K" --size 3x2 --catalogue "$FILE"
win=$(find_window_titled Orvane) || exit 1
title_becomes "$win" "Orvane - hex 0101 ($K)" || fail "full screen: the title is '$TITLE'"
wait_viewable "$win"
settled_shot "$win" "$TEST_TMP/full.png"
corner_on_render "$win" "$TEST_TMP/full.png" "$K" 640x480 "full screen, hex 0101"
edge_said_in_window w 0101 "$TEST_TMP/full.png" "$TEST_TMP/full-edge.png"
cp "$TEST_TMP/full-edge.png" "$SHOTS/e2e-status-fullscreen.png"
press "$win" Escape
wait_viewer 10
[ "$VIEWER_RC" = 0 ] || fail "Escape in full screen ended the viewer with $VIEWER_RC"
echo "ok"
