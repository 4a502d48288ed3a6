#!/usr/bin/env bash
# The selection after a move to another system: the slot selected stays when the new system has
# it, and the star is selected when it does not, so that a panel is always there. In a 2x1
# sector whose hex 0101 has 8 slots and hex 0201 has 3, D shows hex 0201: after slot 2, with
# slot 2 selected as if picked there; after slot 5, with the star selected.
ORVANE=$1 SHOTS=${2:-.}
source "$(dirname "$0")/../support/lib.sh"
K=1765500023

start_x
start_viewer --windowed --no-vsync --sector "$K" --size 2x1
win=$(find_window_titled Orvane) || exit 1
title_becomes "$win" "Orvane - hex 0101 ($K)" || fail "the title is $TITLE, not hex 0101"

# Key $1 pressed $2 times.
presses() { for _ in $(seq "$2"); do press "$win" "$1"; done; }
# D, then the picture of hex 0201 once it is titled so, into $1.
right_into() {
  press "$win" d
  title_becomes "$win" "Orvane - hex 0201 ($((K + 1)))" || fail "D did not show hex 0201"
  settled_shot "$win" "$1"
}
left() {
  press "$win" a
  title_becomes "$win" "Orvane - hex 0101 ($K)" || fail "A did not show hex 0101"
}

presses End 2
right_into "$TEST_TMP/kept.png"
left
presses Home 2
right_into "$TEST_TMP/star.png"
same_picture "$TEST_TMP/kept.png" "$TEST_TMP/star.png" && fail "slot 2 was not kept: the star is selected"
presses End 2
settled_shot "$win" "$TEST_TMP/picked.png"
same_picture "$TEST_TMP/kept.png" "$TEST_TMP/picked.png" || fail "after D, slot 2 is not as if picked there"

presses Home 2
left
presses End 5
right_into "$TEST_TMP/smaller.png"
cp "$TEST_TMP/smaller.png" "$SHOTS/e2e-selection-smaller.png"
same_picture "$TEST_TMP/star.png" "$TEST_TMP/smaller.png" ||
  fail "D from slot 5 onto a system of 3 slots did not select the star"
press "$win" Escape
wait_viewer 10
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
echo "ok"
