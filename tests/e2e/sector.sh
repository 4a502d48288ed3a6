#!/usr/bin/env bash
# A sector in the viewer: it starts on hex 0101, D, S, A and W show the hexes beside it as the
# grid says (the title names the hex, stdout gets each system as orvane-roll prints it), and at
# the sector's edges a line says why and nothing moves.
ORVANE=$1 ROLL=$2
source "$(dirname "$0")/../support/lib.sh"

K=1765500000  # a 3x2 sector: column 1 holds K, K+1; column 2 K+2, K+3; column 3 K+4, K+5

last_stderr_line_is() { [ "$(tail -1 "$TEST_TMP/stderr")" = "$1" ]; }
# Waits (up to E2E_WAIT s) for the viewer's stderr to have a last line $1.
stderr_ends_with() { wait_until "$(wait_limit)" last_stderr_line_is "$1"; }

start_x
start_viewer --windowed --no-vsync --sector "$K" --size 3x2
win=$(find_window_titled Orvane) || exit 1
title_becomes "$win" "Orvane - hex 0101 ($K)" || fail "the title is $TITLE, not hex 0101"
"$ROLL" "$K" >"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" || fail "stdout is not orvane-roll $K, hex 0101's system"

# A move: key $1, then the hex and key it must show.
move() {
  press "$win" "$1"
  "$ROLL" "$3" >>"$TEST_TMP/expected"
  stdout_becomes "$TEST_TMP/expected" || fail "$1 did not print orvane-roll $3"
  title_becomes "$win" "Orvane - hex $2 ($3)" ||
    fail "$1 did not show hex $2: the title is $TITLE"
}

# At an edge: key $1, the line it must print; the hex shown ($2, key $3) stays.
edge() {
  press "$win" "$1"
  stderr_ends_with "orvane: $4" || fail "$1 at hex $2 did not say: $4"
  cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "$1 at hex $2 printed a system"
  is_titled "$win" "Orvane - hex $2 ($3)" || fail "$1 at hex $2 moved"
}

edge w 0101 "$K" "hex 0101 is in the sector's top row; there is no hex above it"
edge a 0101 "$K" "hex 0101 is in the sector's first column; there is no hex to its left"
move d 0201 $((K + 2))
move s 0202 $((K + 3))
edge s 0202 $((K + 3)) "hex 0202 is in the sector's bottom row; there is no hex below it"
move d 0302 $((K + 5))
edge d 0302 $((K + 5)) "hex 0302 is in the sector's last column; there is no hex to its right"
move a 0202 $((K + 3))
move w 0201 $((K + 2))
move a 0101 "$K"

press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "stdout holds more than the hexes shown"
echo "ok"
