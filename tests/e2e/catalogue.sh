#!/usr/bin/env bash
# The catalogue in the viewer. B, a typed name and Enter catalogue the shown system (the file is
# made by that first save, not by opening); B opens the editor every time, and while the name is
# typed the keys do nothing else;
# the title then names the system; Escape in the editor cancels without quitting; ] and [ step
# through the catalogued keys, printing each as orvane-roll does, and say so at the ends. A
# damaged catalogue is said about once, naming the file, and left as it is, and the viewer goes
# on working.
ORVANE=$1 ROLL=$2 CATALOGUE=$3 SHOTS=${4:-.}
source "$(dirname "$0")/../support/lib.sh"
KEY=1765500179
NEXT=1765501000
FILE="$TEST_TMP/campaign.sqlite3"

# Pixels of the message's yellow along the bottom of image $1.
message_pixels() {
  convert "$1" -crop 640x45+0+435 +repage -fx 'r > 0.8 && g > 0.65 && b < 0.45' \
    -format '%[fx:round(mean * w * h)]' info:
}

# changed_shot without its frame report: that presses C, which the name editor would type. Waits
# (up to E2E_WAIT s each) for window $1 to show a picture other than image $2, then for the same
# picture twice; leaves it in $3.
editor_shot() {
  wait_until "$(wait_limit)" shot_differs "$1" "$2" "$3" || return 1
  wait_until "$(wait_limit)" shot_again_same "$1" "$3"
}

# The picture of window $1 while a message shows along its bottom, once it holds still, into $2.
# Without a frame report, which would wait for the message's time to be up.
shows_message() {
  shot "$1" "$2"
  [ "$(message_pixels "$2")" -gt 50 ]
}
message_shot() {
  wait_until "$(wait_limit)" shows_message "$1" "$2" &&
    wait_until "$(wait_limit)" shot_again_same "$1" "$2"
}

start_x

# --- B, a name, Enter; the editor's keys do nothing else.
start_viewer --windowed --no-vsync --key "$KEY" --catalogue "$FILE"
win=$(viewer_window) || exit 1
title_is "$win" "Orvane"
settled_shot "$win" "$TEST_TMP/before.png"
[ "$(message_pixels "$TEST_TMP/before.png")" -lt 20 ] || fail "message colours at the bottom before any message"
[ ! -e "$FILE" ] || fail "opening the catalogue made $FILE"
[ ! -e "$ORVANE_CATALOGUE" ] || fail "--catalogue was not used: \$ORVANE_CATALOGUE was made"

press "$win" b
# L, T, N and Enter would change the picture or print a system, were they not typed.
types "$win" "Kepler's Rest Nine tL"
press "$win" BackSpace
press "$win" BackSpace
press "$win" BackSpace
editor_shot "$win" "$TEST_TMP/before.png" "$TEST_TMP/editor.png" || fail "B showed no name editor"
cp "$TEST_TMP/editor.png" "$SHOTS/e2e-catalogue-editor.png"
[ ! -e "$FILE" ] || fail "the catalogue was made before Enter"
press "$win" Return
stderr_says "orvane: catalogued $KEY as \"Kepler's Rest Nine\" in $FILE" || fail "Enter did not save the name"
"$CATALOGUE" show "$KEY" -f json --catalogue "$FILE" >"$TEST_TMP/show.json" || fail "orvane-catalogue show $KEY failed"
grep -qF "\"name\":\"Kepler's Rest Nine\"" "$TEST_TMP/show.json" || fail "the catalogue holds $(cat "$TEST_TMP/show.json")"
title_is "$win" "Orvane - Kepler's Rest Nine ($KEY)"
"$ROLL" "$KEY" >"$TEST_TMP/expected"
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "typing the name printed a system (N or Enter acted)"
# Between the corner line (which now names the system) and the strip of the editor and the
# message, the picture is the one from before: neither L nor T acted.
message_shot "$win" "$TEST_TMP/saved.png"
[ "$(message_pixels "$TEST_TMP/saved.png")" -gt 50 ] || fail "the window shows no message for the save"
crop "$TEST_TMP/before.png" 0 21 640 379 "$TEST_TMP/before-top.png"
crop "$TEST_TMP/saved.png" 0 21 640 379 "$TEST_TMP/saved-top.png"
crop "$TEST_TMP/saved.png" 0 0 640 21 "$TEST_TMP/saved-corner.png"
crop "$TEST_TMP/before.png" 0 0 640 21 "$TEST_TMP/before-corner.png"
same_picture "$TEST_TMP/before-corner.png" "$TEST_TMP/saved-corner.png" &&
  fail "the corner line does not name the system saved"
same_picture "$TEST_TMP/before-top.png" "$TEST_TMP/saved-top.png" || fail "a key typed into the name changed the view"

# --- B on a catalogued system edits its name; Escape cancels and does not quit.
press "$win" b
types "$win" "x"
press "$win" Escape
press "$win" h
changed_shot "$win" "$TEST_TMP/saved.png" "$TEST_TMP/help.png" || fail "H did nothing after Escape in the editor"
viewer_running || fail "Escape in the name editor ended the viewer"
press "$win" h
"$CATALOGUE" show "$KEY" -f json --catalogue "$FILE" | grep -qF "\"name\":\"Kepler's Rest Nine\"" ||
  fail "Escape changed the name"

# --- ] and [ step through the catalogue, one another program adds to meanwhile.
"$CATALOGUE" add "$NEXT" --name "Far Shore" --catalogue "$FILE" || fail "orvane-catalogue add failed"
press "$win" bracketright
"$ROLL" "$NEXT" >>"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 10 || fail "] did not print orvane-roll $NEXT"
title_is "$win" "Orvane - Far Shore ($NEXT)"
press "$win" bracketright
stderr_says "orvane: no catalogued system after key $NEXT; there is nothing further" ||
  fail "] at the last catalogued key said nothing"
press "$win" bracketleft
"$ROLL" "$KEY" >>"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 10 || fail "[ did not print orvane-roll $KEY"
title_is "$win" "Orvane - Kepler's Rest Nine ($KEY)"
press "$win" Escape
wait_viewer 10
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
[ ! -e "$ORVANE_CATALOGUE" ] || fail "\$ORVANE_CATALOGUE was made although --catalogue was given"

# --- A damaged catalogue: said once, left alone, and the viewer works on.
head -c 8192 /dev/urandom >"$TEST_TMP/damaged.sqlite3"
cp "$TEST_TMP/damaged.sqlite3" "$TEST_TMP/damaged.copy"
ORVANE_CATALOGUE="$TEST_TMP/damaged.sqlite3" start_viewer --windowed --no-vsync --key "$KEY"
reason="orvane: $TEST_TMP/damaged.sqlite3 is not an Orvane catalogue (it is not an SQLite database); it is left as it is"
stderr_says "$reason" || fail "no word about the damaged catalogue"
win=$(viewer_window) || exit 1
message_shot "$win" "$TEST_TMP/damaged.png"
cp "$TEST_TMP/damaged.png" "$SHOTS/e2e-catalogue-damaged.png"
[ "$(message_pixels "$TEST_TMP/damaged.png")" -gt 50 ] || fail "the window does not show the message"
"$ROLL" "$KEY" >"$TEST_TMP/expected"
stdout_becomes "$TEST_TMP/expected" 10 || fail "the first system was not printed as orvane-roll $KEY"
press "$win" Return
stdout_grows "$(wc -c <"$TEST_TMP/expected")" || fail "Enter rolled nothing"
press "$win" bracketright
stderr_says "orvane: ] has no catalogue to step through: $TEST_TMP/damaged.sqlite3 cannot be used" ||
  fail "] said nothing about the catalogue"
press "$win" b
stderr_says "orvane: B has no catalogue to add the system to: $TEST_TMP/damaged.sqlite3 cannot be used" ||
  fail "B said nothing about the catalogue"
[ "$(grep -cxF "$reason" "$TEST_TMP/stderr")" = 1 ] || fail "the reason was not said exactly once"
cmp -s "$TEST_TMP/damaged.sqlite3" "$TEST_TMP/damaged.copy" || fail "the damaged catalogue was changed"
# B opened the editor all the same: the first Escape closes it, and only the second quits.
press "$win" Escape
viewer_running || fail "Escape in the name editor ended the viewer"
press "$win" Escape
wait_viewer 10
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC after a damaged catalogue"
echo "ok"
