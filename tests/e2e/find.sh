#!/usr/bin/env bash
# Filters in the viewer, N and Shift+N. With a filter the first system shown is the first key
# from --key on that passes, printed exactly as orvane-roll prints it; N and Shift+N print the
# next and previous ones the same way and Backspace gives back the pictures. Without filters N
# is the next key. A search that finds nothing says so; one that takes long keeps the window
# drawing and answering keys, shows its progress in the title and along the bottom of the window,
# and Escape ends it at once.
ORVANE=$1 ROLL=$2
source "$(dirname "$0")/../support/lib.sh"
# The pictures here look past the window's bottom line, but for the search's count, refreshed
# twice a second: a told line goes sooner than usual, and a still picture after one need not wait
# its usual time.
export ORVANE_WINDOW_LINE_MS=2000

# The first key from $1 on whose system passes the filters after it, as orvane-roll finds it.
first_match() {
  local from=$1
  shift
  "$ROLL" --find --from "$from" --limit 1 "$@" | head -1 | cut -d' ' -f1
}

start_x

# --- A filter: the first match, N, Shift+N, Backspace.
K=0
K1=$(first_match "$K" --earthlike)
K2=$(first_match $((K1 + 1)) --earthlike)
[ -n "$K1" ] && [ -n "$K2" ] || fail "orvane-roll --find found no earthlike keys from $K"
start_viewer --windowed --no-vsync --key "$K" --earthlike
"$ROLL" "$K1" >"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 30 || fail "stdout is not orvane-roll $K1, the first earthlike key from $K"
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/k1.png"
press "$win" n
"$ROLL" "$K2" >>"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 30 || fail "N did not append orvane-roll $K2"
changed_shot "$win" "$TEST_TMP/k1.png" "$TEST_TMP/k2.png" || fail "N did not change the picture"
press "$win" shift+n
"$ROLL" "$K1" >>"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 30 || fail "Shift+N did not append orvane-roll $K1"
changed_shot "$win" "$TEST_TMP/k2.png" "$TEST_TMP/k1-again.png" || fail "Shift+N did not change the picture"
same_picture "$TEST_TMP/k1.png" "$TEST_TMP/k1-again.png" || fail "Shift+N did not show $K1 as at start"
press "$win" BackSpace
changed_shot "$win" "$TEST_TMP/k1-again.png" "$TEST_TMP/back1.png" || fail "Backspace after Shift+N changed nothing"
same_picture "$TEST_TMP/k2.png" "$TEST_TMP/back1.png" || fail "Backspace did not give back the picture of $K2"
press "$win" BackSpace
changed_shot "$win" "$TEST_TMP/back1.png" "$TEST_TMP/back2.png" || fail "Backspace after N changed nothing"
same_picture "$TEST_TMP/k1.png" "$TEST_TMP/back2.png" || fail "Backspace did not give back the picture of $K1"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "going back printed something"

# --- No filters: N is the next key, Shift+N the one before; nothing further after the last.
K=1765500179
start_viewer --windowed --no-vsync --key "$K"
"$ROLL" "$K" >"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 10 || fail "stdout is not orvane-roll $K"
win=$(viewer_window) || exit 1
press "$win" n
"$ROLL" $((K + 1)) >>"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 10 || fail "N from $K did not show $((K + 1))"
press "$win" shift+n
"$ROLL" "$K" >>"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 10 || fail "Shift+N from $((K + 1)) did not show $K"
press "$win" Escape
wait_viewer 5

start_viewer --windowed --no-vsync --key 2147483647
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/last.png"
press "$win" n
stderr_says "2147483647 is the last key; there is nothing further" || fail "N at the last key said nothing"
settled_shot "$win" "$TEST_TMP/last-after.png"
same_picture "$TEST_TMP/last.png" "$TEST_TMP/last-after.png" || fail "N at the last key changed the picture"
press "$win" Escape
wait_viewer 5
"$ROLL" 2147483647 | cmp -s - "$TEST_TMP/stdout" || fail "N at the last key printed something"

# --- Searches that find nothing end with a message: from a start key with no earthlike key
# after it, and back from the first earthlike key. Both scan only a few hundred keys.
LAST=$("$ROLL" --find --earthlike --from 2147483000 --limit 1000 | tail -1 | cut -d' ' -f1)
start_viewer --windowed --no-vsync --key $((LAST + 1)) --earthlike
stderr_says "no system from key $((LAST + 1)) to the last key, 2147483647, passes the filters" ||
  fail "a start with nothing to find said nothing"
win=$(viewer_window) || exit 1
[ ! -s "$TEST_TMP/stdout" ] || fail "a start with nothing to find printed a system"
press "$win" Escape
wait_viewer 5
FIRST=$(first_match -2147483648 --earthlike)
start_viewer --windowed --no-vsync --key "$FIRST" --earthlike
"$ROLL" "$FIRST" >"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 30 || fail "stdout is not orvane-roll $FIRST"
win=$(viewer_window) || exit 1
press "$win" shift+n
stderr_says "no system before key $FIRST passes the filters; there is nothing further back" ||
  fail "Shift+N from the first earthlike key said nothing"
press "$win" Escape
wait_viewer 5
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "Shift+N with nothing before printed something"

# --- A filter nothing passes: every key from 0 on is scanned. Meanwhile the window draws and
# answers keys, the title and the window's bottom line count the keys scanned, N does nothing,
# and Escape ends it at once.

# Image $1 above its bottom line (the count, which never holds still while a search runs) into $2.
above_count() { crop "$1" 0 0 0 -40 "$2"; }
# The count's rows of image $1 into $2.
count_rows() { crop "$1" 0 -40 0 0 "$2"; }
# A screenshot of window $1 into $2; true when its part above the count is that of image $3.
top_again_same() {
  shot "$1" "$2"
  above_count "$2" "$TEST_TMP/top-now.png"
  above_count "$3" "$TEST_TMP/top-then.png"
  same_picture "$TEST_TMP/top-now.png" "$TEST_TMP/top-then.png"
}
# As settled_shot, but only the part above the count must hold still. No frame report: while the
# count moves on, frames are always owed.
settled_top() {
  shot "$1" "$2"
  local i
  for i in 1 2; do
    cp "$2" "$TEST_TMP/top-before.png"
    wait_until "$(wait_limit)" top_again_same "$1" "$2" "$TEST_TMP/top-before.png" ||
      fail "the picture of window $1 above the count never settled"
  done
}
# As changed_shot, but for the part above the count.
top_differs() { ! top_again_same "$1" "$3" "$2"; }
changed_top() {
  wait_until "$(wait_limit)" top_differs "$1" "$2" "$3" || return 1
  settled_top "$1" "$3"
}
counts_on() {
  shot "$1" "$TEST_TMP/count-now.png"
  count_rows "$TEST_TMP/count-now.png" "$TEST_TMP/count-now-rows.png"
  ! same_picture "$TEST_TMP/count-then-rows.png" "$TEST_TMP/count-now-rows.png"
}
start_viewer --windowed --no-vsync --key 0 --sentient --min-worlds 2
win=$(find_window_titled "Orvane - searching forward: ") || exit 1
title1=$(window_title "$win")
title_moved_on() {
  title2=$(window_title "$win")
  [ "$title2" != "$title1" ]
}
wait_until "$(wait_limit)" title_moved_on
[ "$title2" != "$title1" ] || fail "the title did not count on: $title1"
focus_window "$win"
settled_top "$win" "$TEST_TMP/searching.png"
count_rows "$TEST_TMP/searching.png" "$TEST_TMP/count-then-rows.png"
wait_until "$(wait_limit)" counts_on "$win" || fail "the window's bottom line did not count on"
press "$win" t
changed_top "$win" "$TEST_TMP/searching.png" "$TEST_TMP/searching-labels.png" ||
  fail "T changed nothing while searching"
lines=$(stderr_lines)
press "$win" n
press "$win" t
changed_top "$win" "$TEST_TMP/searching-labels.png" "$TEST_TMP/searching-again.png" ||
  fail "T again changed nothing while searching"
[ "$(stderr_lines)" = "$lines" ] || fail "N while searching said: $(viewer_stderr | tail -1)"
[[ $(window_title "$win") == "Orvane - searching forward: "* ]] || fail "N while searching ended the search"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape while searching ended the viewer with $VIEWER_RC"
[ ! -s "$TEST_TMP/stdout" ] || fail "a search that found nothing yet printed a system"
echo "ok"
