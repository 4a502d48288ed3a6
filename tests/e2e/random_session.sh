#!/usr/bin/env bash
# A seeded random session in the viewer, for the faults no planned test thinks of: a few hundred
# actions drawn from what a user can do (every key of the key table, held or tapped, Ctrl+C and
# Ctrl+V, drags, wheel turns, clicks, clipboards of garbage and of keys, window sizes down to
# 1x1), once without search filters, once with some and once in a sector, whose edges the hex
# keys run into while the window says so and names the hex in its corner. Each session must end on Escape with
# status 0, and nothing may be reported by a sanitizer or by Xlib. Meant for the sanitizer build
# of the viewer; any build works.
#
#   ORVANE_X_DRIVER=BUILD/orvane-x-driver random_session.sh ORVANE [SEED ...]
#
# Without seeds it runs a fixed one and one taken from the clock. Every seed is printed before its
# sessions start: the same seed draws the same actions again. ORVANE_RANDOM_ACTIONS sets the
# actions per session (default 100).
ORVANE=$(realpath "$1")
shift
source "$(dirname "$0")/../support/lib.sh"

ACTIONS=${ORVANE_RANDOM_ACTIONS:-100}
seeds=("$@")
[ "${#seeds[@]}" -gt 0 ] || seeds=(20261212 $(($(date +%s%N) / 1000 % 1000000000)))

# No leak check: the GL driver is loaded and unloaded at run time and leaves allocations whose
# stacks can no longer be named, so they cannot be told from ours. Every other fault of memory
# ends the session at once.
export ASAN_OPTIONS="detect_leaks=0:exitcode=86"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=87"

# The keys a user may press (Escape ends the session, so it comes last, once); C and V alone and
# a digit are not bound and must do nothing. B opens the name editor, where the keys after it
# type a name until Return saves it. Tab opens a sector's map (in a session without a sector it
# only says so), where W, A, S, D, Return, clicks, drags and the wheel act on the map.
KEYS=(l m f o t space Prior Next Up Down Left Right Home End Return F1 h F10 ctrl+c ctrl+v n
      shift+n BackSpace c v 5 b bracketleft bracketright Tab Tab w a s d)
# The sizes of a session in a sector: one hex, a few, the usual, one too large to read whole.
SECTOR_SIZES=(1x1 3x2 8x10 32x40)
# Search filters of a session that has some.
FILTERS=("--earthlike" "--class GK --min-slots 6" "--sentient" "--type gas --min-worlds 3"
         "--stellar-type 4,5 --water" "--life --oxygen" "--min-worlds 2 --temperate"
         "--class P" "--min-slots 40")
SIDES=(1 2 3 17 64 200 320 640 1023 1600)

# Bash's own generator, seeded: R gets a number below $1. Never called in a subshell, which would
# draw the same numbers again.
pick() { R=$((RANDOM % $1)); }

LOG=""
say() {
  LOG="$LOG$1
"
}

session_fail() {
  echo "--- the last actions (seed $SEED, session $SESSION):" >&2
  printf '%s' "$LOG" | tail -25 >&2
  fail "$@"
}

# The viewer's window, titled "Orvane", or "Orvane - " and what follows (a search under way, a
# catalogued system's name), waiting up to 10 s for it; F1 makes a new one, so it is looked up
# before every action.
viewer_window_id() {
  local id
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree 2>/dev/null | grep -E '"Orvane( - .*)?":' | awk '{print $1}' | tail -1)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
}

current_window() {
  WIN=$(viewer_window_id)
  [ -n "$WIN" ] || session_fail "no viewer window (viewer $(viewer_running && echo running || echo gone))"
  [ -z "$(window_now ERROR)" ] || session_fail "the viewer shows an error box"
}

# xclip stays behind to serve the clipboard, and complains when the X server goes at the end.
set_random_clipboard() {
  pick 5
  case $R in
    0) say "clipboard: garbage"
       pick 3000
       head -c $((R + 1)) /dev/urandom | xclip -selection clipboard 2>/dev/null ;;
    1) pick 65536
       local key=$(((R << 16 | RANDOM << 1 | RANDOM % 2) - 2147483648))
       say "clipboard: key $key"
       printf '%s' "$key" | xclip -selection clipboard 2>/dev/null ;;
    2) pick 100000
       say "clipboard: key $R with blanks"
       printf '  %s\n' "$R" | xclip -selection clipboard 2>/dev/null ;;
    3) say "clipboard: 100 KB of digits"
       head -c 100000 /dev/zero | tr '\0' 7 | xclip -selection clipboard 2>/dev/null ;;
    4) say "clipboard: empty"
       printf '' | xclip -selection clipboard 2>/dev/null ;;
  esac
}

press_key() {
  pick "${#KEYS[@]}"
  local key=${KEYS[$R]}
  pick 10
  # Mostly a tap; now and then held, long enough for a held key's repeats to matter.
  local hold=0.03
  [ "$R" = 0 ] && hold=0.6
  say "key $key (held $hold s)"
  xdotool windowfocus "$WIN" 2>/dev/null
  xdotool keydown "$key" sleep "$hold" keyup "$key"
}

# A window may vanish under an action (F1 makes a new one): the tools' complaints about it are
# not the viewer's, and are left out.
mouse_action() {
  local size width height
  size=$(window_size "$WIN" 2>/dev/null)
  width=${size%x*}
  height=${size#*x}
  [ "${width:-0}" -gt 0 ] && [ "${height:-0}" -gt 0 ] || return
  pick "$width"
  local x=$R
  pick "$height"
  local y=$R
  pick 3
  case $R in
    0) pick 400
       local dx=$((R - 200))
       pick 400
       local dy=$((R - 200))
       say "drag from $x,$y by $dx,$dy"
       xdotool mousemove --window "$WIN" "$x" "$y" mousedown 1 2>/dev/null
       # Beyond the window's right and bottom edges, and up to its left and top ones. The step
       # is local: a global one would reset the session's action count.
       local step
       for step in 1 2 3 4 5; do
         local to_x=$((x + dx * step / 5)) to_y=$((y + dy * step / 5))
         xdotool mousemove --window "$WIN" $((to_x < 0 ? 0 : to_x)) $((to_y < 0 ? 0 : to_y)) \
           2>/dev/null
       done
       xdotool mouseup 1 2>/dev/null ;;
    1) pick 2
       local button=$((R + 4))
       pick 5
       say "wheel button $button, $((R + 1)) notches at $x,$y"
       xdotool mousemove --window "$WIN" "$x" "$y" 2>/dev/null
       local notch
       for ((notch = 0; notch <= R; notch++)); do xdotool click "$button" 2>/dev/null; done ;;
    2) say "click at $x,$y"
       xdotool mousemove --window "$WIN" "$x" "$y" click 1 2>/dev/null ;;
  esac
}

# Another program's hold on the session's catalogue: an exclusive transaction until SIGUSR1 (30 s
# at most), taken for a few actions.
HOLDER_PID=""
HOLD_LEFT=0
trap '[ -n "$HOLDER_PID" ] && kill "$HOLDER_PID" 2>/dev/null; cleanup' EXIT

release_catalogue() {
  [ -n "$HOLDER_PID" ] || return
  say "catalogue released"
  kill -USR1 "$HOLDER_PID" 2>/dev/null
  wait "$HOLDER_PID" 2>/dev/null
  HOLDER_PID=""
}

catalogue_action() {
  local file=$ORVANE_CATALOGUE
  [ -e "$file" ] || return
  pick 3
  case $R in
    0) [ -z "$HOLDER_PID" ] || return
       pick 10
       HOLD_LEFT=$((R + 1))
       say "catalogue locked for $HOLD_LEFT actions"
       rm -f "$TEST_TMP/held"
       python3 - "$file" "$TEST_TMP/held" <<'PY' &
import signal, sqlite3, sys
signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGUSR1])
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute("BEGIN EXCLUSIVE")
open(sys.argv[2], "w").close()
signal.sigtimedwait([signal.SIGUSR1], 30)
db.execute("COMMIT")
PY
       HOLDER_PID=$!
       local tries
       for tries in $(seq 100); do
         [ -e "$TEST_TMP/held" ] && break
         sleep 0.1
       done ;;
    1) say "catalogue replaced by a copy"
       cp "$file" "$file.new" && mv "$file.new" "$file" ;;
    2) say "catalogue removed"
       rm -f "$file" ;;
  esac
}

# Counts down the actions of a hold on the catalogue, and ends it after the last.
hold_passes() {
  [ -n "$HOLDER_PID" ] || return
  HOLD_LEFT=$((HOLD_LEFT - 1))
  [ "$HOLD_LEFT" -gt 0 ] || release_catalogue
}

resize_window() {
  pick "${#SIDES[@]}"
  local w=${SIDES[$R]}
  pick "${#SIDES[@]}"
  local h=${SIDES[$R]}
  say "window size ${w}x$h"
  xdotool windowsize "$WIN" "$w" "$h" 2>/dev/null
}

one_action() {
  pick 21
  if [ "$R" = 20 ]; then
    catalogue_action
  elif [ "$R" -lt 11 ]; then
    press_key
  elif [ "$R" -lt 16 ]; then
    mouse_action
  elif [ "$R" -lt 18 ]; then
    set_random_clipboard
  else
    resize_window
  fi
}

# One session: the viewer from a random key, with the options $1, for ACTIONS actions, then Escape.
# With $2 "sector", the key starts a sector of a random size instead.
run_session() {
  local options=$1
  pick 65536
  local key=$((R * 32768 + RANDOM))
  local start=(--key "$key")
  if [ "${2:-}" = sector ]; then
    # Far enough below the last key for the largest sector.
    key=$((key / 2))
    pick "${#SECTOR_SIZES[@]}"
    start=(--sector "$key" --size "${SECTOR_SIZES[$R]}")
  fi
  LOG=""
  say "start: ${start[*]} $options"
  # shellcheck disable=SC2086
  start_viewer --windowed --no-vsync "${start[@]}" $options
  current_window
  xdotool windowfocus --sync "$WIN" 2>/dev/null
  # The session's catalogue is there from the start, for other programs to hold and replace: B
  # and Enter save the first system without a name.
  say "key b, Return"
  xdotool keydown b sleep 0.1 keyup b keydown Return sleep 0.1 keyup Return
  local action
  for ((action = 1; action <= ACTIONS; action++)); do
    current_window
    one_action
    hold_passes
    viewer_running || session_fail "the viewer ended during the action above"
  done
  # A name on its way to a held catalogue would be waited for at the end.
  release_catalogue
  current_window
  # Return first: should the name editor be open, Escape would only close it.
  say "key Return"
  xdotool windowfocus --sync "$WIN" 2>/dev/null
  xdotool keydown Return sleep 0.1 keyup Return
  # Escape, and again while the viewer runs on: the first may only close the name editor, when
  # the save of Return's name had not been answered yet.
  local escapes
  for escapes in 1 2 3; do
    say "key Escape"
    xdotool windowfocus --sync "$WIN" 2>/dev/null
    xdotool keydown Escape sleep 0.1 keyup Escape
    for _ in $(seq 50); do
      viewer_running || break
      sleep 0.1
    done
    viewer_running || break
    WIN=$(viewer_window_id)
    [ -n "$WIN" ] || break
  done
  wait_viewer 60
  [ "$VIEWER_RC" = 0 ] || session_fail "Escape ended the viewer with $VIEWER_RC"
  if grep -nE "Sanitizer|runtime error|X Error of failed request" "$TEST_TMP/stderr" >&2; then
    session_fail "the lines above were reported"
  fi
}

start_x
mkdir -p "$TEST_TMP/work"
cd "$TEST_TMP/work" || fail "no working folder"
# The names B saves go to a catalogue of the session's own, never the user's.
export ORVANE_CATALOGUE="$TEST_TMP/work/campaign.sqlite3"
for SEED in "${seeds[@]}"; do
  echo "random session: seed $SEED, $ACTIONS actions a session (replay: ORVANE_X_DRIVER=$ORVANE_X_DRIVER $0 ORVANE $SEED)"
  RANDOM=$SEED
  SESSION="without filters"
  run_session ""
  pick "${#FILTERS[@]}"
  SESSION="with ${FILTERS[$R]}"
  run_session "${FILTERS[$R]}"
  pick "${#FILTERS[@]}"
  SESSION="in a sector with ${FILTERS[$R]}"
  run_session "${FILTERS[$R]}" sector
  rm -f orvane-*.png
done
echo "ok"
