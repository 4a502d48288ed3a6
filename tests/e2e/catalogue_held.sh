#!/usr/bin/env bash
# The catalogue in other programs' hands while the viewer runs. Held by another program, it
# stops nothing: every key is taken at once (each press gets its frame report), the picture goes
# on turning, B opens the editor, Escape closes it and never the viewer, the busy catalogue is
# said once, and the name typed is saved once the file is free. Replaced, removed and put back
# during one session, it is followed at its path and said about in one line each; a removed one is
# made again by the next save; a name changed by another program while the editor was open is
# said about.
ORVANE=$1 ROLL=$2 CATALOGUE=$3 SHOTS=${4:-.}
source "$(dirname "$0")/../support/lib.sh"
K=1765500000  # a 3x2 sector: column 1 holds K, K+1; column 2 K+2, K+3
FILE="$TEST_TMP/campaign.sqlite3"
HOLDER_PID=""

# Another program holding the catalogue: an exclusive transaction, kept until it is sent SIGUSR1
# (or for 60 s at most), so that the test waits on its own keys, not on a clock.
hold_catalogue() {
  rm -f "$TEST_TMP/held"
  python3 - "$FILE" "$TEST_TMP/held" <<'PY' &
import signal, sqlite3, sys
signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGUSR1])
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
open(sys.argv[2], "w").close()
signal.sigtimedwait([signal.SIGUSR1], 60)
db.execute("COMMIT")
PY
  HOLDER_PID=$!
  wait_until "$(wait_limit)" test -e "$TEST_TMP/held" || fail "the holder never took the catalogue"
}

release_catalogue() {
  kill -USR1 "$HOLDER_PID"
  wait "$HOLDER_PID" || fail "the holder failed"
  HOLDER_PID=""
}
trap '[ -n "$HOLDER_PID" ] && kill "$HOLDER_PID" 2>/dev/null; cleanup' EXIT

# Until the catalogue has answered the editor (its name is in): F10, which the editor takes and
# ignores, gets a frame report that says whether anything is still to come.
editor_idle() {
  local lines report
  lines=$(raw_stderr_lines)
  press "$win" F10
  report=$(next_frame_report "$lines") || fail "no frame report for F10"
  [[ "$report" == *"(idle)" ]]
}
editor_answered() {
  wait_until "$(wait_limit)" editor_idle || fail "the catalogue never answered the editor"
}

# How many lines of the viewer's stderr hold $1.
said_count() { viewer_stderr | grep -cF -- "$1"; }

start_x
"$CATALOGUE" add $((K + 2)) --name "Far Shore" --catalogue "$FILE" >/dev/null ||
  fail "orvane-catalogue add failed"

# --- Held.
start_viewer --windowed --no-vsync --sector "$K" --size 3x2 --catalogue "$FILE"
win=$(find_window_titled Orvane) || exit 1
title_is "$win" "Orvane - hex 0101 ($K)"
# Spinning: frames come on every pass from now on.
press "$win" Up
hold_catalogue
press "$win" d
title_is "$win" "Orvane - hex 0201 ($((K + 2)))"
busy="orvane: the catalogue $FILE is busy; waiting up to 60 seconds for the program that holds it"
stderr_says "$busy" || fail "the busy catalogue was not said"
press "$win" s
press "$win" a
press "$win" w
title_is "$win" "Orvane - hex 0101 ($K)"
frame_report "$win"
first=$FRAMES
frame_report "$win"
[ "$FRAMES" -gt "$first" ] || fail "no frame was drawn while the catalogue was held ($first, then $FRAMES)"

press "$win" b
types "$win" "Kepler's Rest"
press "$win" Return
shot "$win" "$TEST_TMP/busy.png"
cp "$TEST_TMP/busy.png" "$SHOTS/e2e-catalogue-held.png"
press "$win" Escape
viewer_running || fail "Escape with the catalogue held ended the viewer"
press "$win" bracketright
frame_report "$win"
viewer_running || fail "the viewer ended while the catalogue was held"
[ "$(said_count "is busy")" = 1 ] || fail "the busy catalogue was said $(said_count "is busy") times"
[ "$(said_count "cannot ")" = 0 ] || fail "a key failed while the catalogue was held"
[ "$(said_count "catalogued $K")" = 0 ] || fail "the name was saved while the catalogue was held"

release_catalogue
stderr_says "orvane: catalogued $K as \"Kepler's Rest\" in $FILE" ||
  fail "the name typed while the catalogue was held was not saved once it was free"
"$CATALOGUE" show "$K" -f json --catalogue "$FILE" | grep -qF "\"name\":\"Kepler's Rest\"" ||
  fail "the catalogue does not hold the name"
# ] pressed while held: followed from the system shown then, once the catalogue answered.
title_is "$win" "Orvane - Far Shore · hex 0201 ($((K + 2)))"
press "$win" Escape
wait_viewer 10
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"

# --- Replaced, removed, back again, and renamed meanwhile, in one session.
start_viewer --windowed --no-vsync --key "$K" --catalogue "$FILE"
win=$(find_window_titled Orvane) || exit 1
title_is "$win" "Orvane - Kepler's Rest ($K)"

# Replaced as a sync tool or a restore does: a new file moved over the path.
"$CATALOGUE" add "$K" --name "Other Rest" --catalogue "$TEST_TMP/new.sqlite3" >/dev/null ||
  fail "orvane-catalogue add failed"
cp "$FILE" "$TEST_TMP/old.sqlite3"
mv "$TEST_TMP/new.sqlite3" "$FILE"
press "$win" bracketright
stderr_says "orvane: the catalogue $FILE was replaced; reading it again" ||
  fail "the replaced catalogue was not said"
stderr_says "orvane: no catalogued system after key $K; there is nothing further" ||
  fail "] did not read the new file"
press "$win" b
editor_answered
types "$win" " Two"
press "$win" Return
stderr_says "orvane: catalogued $K as \"Other Rest Two\" in $FILE" ||
  fail "B and Enter did not save into the new file (the name must come from it)"
"$CATALOGUE" show "$K" -f json --catalogue "$FILE" | grep -qF '"name":"Other Rest Two"' ||
  fail "the new file does not hold the name"
[ "$(said_count "read-only")" = 0 ] || fail "a false reason was given"

# Removed: said once; put back: said once, and read again.
mv "$FILE" "$TEST_TMP/away.sqlite3"
press "$win" bracketright
stderr_says "orvane: the catalogue $FILE was removed; the next name saved creates it again" ||
  fail "the removed catalogue was not said"
mv "$TEST_TMP/away.sqlite3" "$FILE"
press "$win" b
stderr_says "orvane: the catalogue $FILE is there again; reading it" ||
  fail "the catalogue put back was not said"
press "$win" Escape
# Removed again: the next save makes it anew.
rm "$FILE"
press "$win" b
types "$win" "Fresh"
press "$win" Return
stderr_says "orvane: catalogued $K as \"Fresh\" in $FILE" || fail "the save after a removal failed"
"$CATALOGUE" show "$K" -f json --catalogue "$FILE" | grep -qF '"name":"Fresh"' ||
  fail "the removed catalogue was not made again"

# Renamed by another program while the editor is open.
press "$win" b
editor_answered
"$CATALOGUE" edit "$K" --name "Elsewhere" --catalogue "$FILE" >/dev/null || fail "orvane-catalogue edit failed"
types "$win" "r"
press "$win" Return
stderr_says "orvane: Fresh was renamed \"Elsewhere\" meanwhile; now \"Freshr\"" ||
  fail "the name changed meanwhile was not said"
title_is "$win" "Orvane - Freshr ($K)"
[ "$(said_count "replaced")" = 1 ] || fail "the replacement was said $(said_count "replaced") times"
[ "$(said_count "was removed")" = 2 ] || fail "two removals were said $(said_count "was removed") times"
press "$win" Escape
wait_viewer 10
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
echo "ok"
