# Shared helpers for the viewer's end-to-end tests: a private X server, window lookup, keys,
# and bounded waits. Every wait has a limit; a viewer that does not react is killed and the
# test fails.
set -u

E2E_TMP=$(mktemp -d)
XVFB_PID=""
VIEWER_PID=""
# A catalogue of the test's own, not there until a test writes it: the user's catalogue is
# neither read (a catalogued system's name would change the title) nor written.
export ORVANE_CATALOGUE="$E2E_TMP/catalogue.sqlite3"

cleanup() {
  [ -n "$VIEWER_PID" ] && kill -9 "$VIEWER_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$E2E_TMP"
}
trap cleanup EXIT

# The longest any wait lasts, in seconds, unless a caller allows longer. The limits decide nothing
# about speed: they only turn a state that never comes into a failure with a message, long before
# CTest's timeout, on a machine as loaded as it may be (tests run side by side, each with its own
# X server).
E2E_WAIT=${E2E_WAIT:-45}

# The limit for a wait a caller allows $1 seconds (E2E_WAIT if that is longer).
wait_limit() {
  local given=${1:-0}
  echo $((given > E2E_WAIT ? given : E2E_WAIT))
}

# Runs "$@" until it succeeds (true) or $1 seconds of wall time have passed (false); between
# tries, a pause short enough that a state is seen soon after it comes.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -le "$end" ] || return 1
    sleep 0.05
  done
}

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_TMP/stderr" ]; then
    echo "--- viewer stderr:" >&2
    cat "$E2E_TMP/stderr" >&2
  fi
  exit 1
}

# A private X server on a free display (-displayfd picks it without races between tests),
# with a screen of $1 (default 1024x768); further arguments go to Xvfb.
# -noreset: by default the server resets when its last client leaves, and a program connecting
# during that reset is refused, so a test that starts a second viewer after the first would flake.
start_x() {
  local screen=${1:-1024x768}
  shift || true
  # -ardelay: a key held while a busy viewer takes it never repeats (press waits for the viewer).
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset -ardelay 60000 "$@" \
    3>"$E2E_TMP/display" 2>/dev/null &
  XVFB_PID=$!
  wait_until "$(wait_limit)" test -s "$E2E_TMP/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$E2E_TMP/display")"
  unset WAYLAND_DISPLAY
  # The number is announced before the server may take clients; wait until one gets through.
  wait_until "$(wait_limit)" xwininfo_quiet -root || fail "Xvfb on $DISPLAY takes no clients"
}

xwininfo_quiet() { xwininfo "$@" >/dev/null 2>&1; }

stop_x() {
  kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  rm -f "$E2E_TMP/display"
}

# Starts the viewer with the given arguments; stdout and stderr go to files. The viewer reports
# on stderr, at every key press, the frames it has drawn (see frame_report in view_lib.sh): a key
# is held until the viewer has taken it, and a picture is taken once the viewer draws no more.
start_viewer() {
  ORVANE_REPORT_FRAMES=1 "$ORVANE" "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
  VIEWER_PID=$!
}

# The prefix of the frame reports, which the tests' own checks of stderr leave out.
FRAME_REPORT='orvane: frames drawn: '

# The viewer's stderr without the frame reports.
viewer_stderr() { grep -v "^$FRAME_REPORT" "$E2E_TMP/stderr"; }

# Lines of stderr, frame reports included.
raw_stderr_lines() { wc -l <"$E2E_TMP/stderr"; }

# Whether stderr holds $2 frame reports after its first $1 lines.
has_frame_reports_after() {
  [ "$(tail -n +"$(($1 + 1))" "$E2E_TMP/stderr" | grep -c "^$FRAME_REPORT")" -ge "$2" ]
}

# Waits (up to E2E_WAIT s) until stderr holds $2 frame reports after its first $1 lines.
frame_reports_after() { wait_until "$(wait_limit)" has_frame_reports_after "$1" "$2"; }

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# Waits (up to E2E_WAIT s) until window $1 is mapped and viewable.
wait_viewable() {
  wait_until "$(wait_limit)" is_viewable "$1" || fail "window $1 never became viewable"
}

# Waits (up to E2E_WAIT s) for a frame report after the first $1 lines of stderr; prints the
# first.
next_frame_report() {
  wait_until "$(wait_limit)" has_frame_reports_after "$1" 1 || return 1
  tail -n +"$(($1 + 1))" "$E2E_TMP/stderr" | grep -m1 "^$FRAME_REPORT"
}

# The id of the top-level window named exactly $1 now; empty if none.
window_now() {
  xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}' | tail -1
}

window_exists() { [ -n "$(window_now "$1")" ]; }

# The same, waiting up to E2E_WAIT s for it to appear.
find_window() {
  wait_until "$(wait_limit)" window_exists "$1" && window_now "$1"
}

# The id of a window whose title starts with $1 now ("Orvane" finds "Orvane - hex 0101 (...)");
# empty if none.
window_titled_now() { xdotool search --name "^$1" 2>/dev/null | head -1; }
has_window_titled() { [ -n "$(window_titled_now "$1")" ]; }

# That window once it is there and shown, waiting up to E2E_WAIT s; fails the test without one.
find_window_titled() {
  wait_until "$(wait_limit)" has_window_titled "$1" || fail "no window titled $1..."
  local id
  id=$(window_titled_now "$1")
  wait_viewable "$id"
  echo "$id"
}

# Width x height of window $1.
window_size() {
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# Presses key $2 in window $1 through the X test extension, as a keyboard would. The viewer
# reads held keys once per pass, so in its window the key stays down until the viewer has taken
# it (its frame report for the press is out); a message box takes it as any X program does.
press() {
  local lines
  xdotool windowfocus --sync "$1" 2>/dev/null || fail "cannot focus window $1 for $2"
  lines=$(raw_stderr_lines)
  xdotool keydown "$2"
  if [ -n "$VIEWER_PID" ] && xdotool getwindowname "$1" 2>/dev/null | grep -q '^Orvane'; then
    # One report for each key of a chord such as ctrl+c.
    local keys=${2//[^+]/}
    frame_reports_after "$lines" $((${#keys} + 1)) || {
      xdotool keyup "$2"
      fail "the viewer did not take $2 within $(wait_limit) s"
    }
  fi
  xdotool keyup "$2"
}

viewer_running() { kill -0 "$VIEWER_PID" 2>/dev/null; }

# Lines the viewer has written to stderr so far, frame reports left out.
stderr_lines() { viewer_stderr | wc -l; }

# Waits (up to $2 s or E2E_WAIT, the longer) for the viewer's stdout to equal file $1.
stdout_becomes() { wait_until "$(wait_limit "${2:-0}")" cmp -s "$1" "$E2E_TMP/stdout"; }

stdout_longer_than() { [ "$(wc -c <"$E2E_TMP/stdout")" -gt "$1" ]; }

# Waits (up to E2E_WAIT s) for the viewer's stdout to be longer than $1 bytes.
stdout_grows() { wait_until "$(wait_limit)" stdout_longer_than "$1"; }

# Waits (up to $3 s or E2E_WAIT, the longer) for file $1 to hold the text $2, taken as it is.
file_says() { wait_until "$(wait_limit "${3:-0}")" grep -qF -- "$2" "$1"; }

# Waits (up to E2E_WAIT s) for the viewer's stderr to hold the text $1, taken as it is.
stderr_says() { file_says "$E2E_TMP/stderr" "$1"; }

is_titled() {
  TITLE=$(xdotool getwindowname "$1" 2>/dev/null)
  [ "$TITLE" = "$2" ]
}

# Waits (up to E2E_WAIT s) for window $1 to be titled $2; TITLE is the last title seen.
title_becomes() { wait_until "$(wait_limit)" is_titled "$1" "$2"; }

has_stderr_lines() { [ "$(stderr_lines)" -ge "$1" ]; }

# Waits (up to E2E_WAIT s) until the viewer's stderr has at least $1 lines; false if it never
# does.
wait_stderr_lines() { wait_until "$(wait_limit)" has_stderr_lines "$1"; }

viewer_ended() { ! viewer_running; }

# Waits up to $1 seconds (or E2E_WAIT, the longer) for the viewer to end and puts its exit code
# in VIEWER_RC; kills it and fails if it does not end. Not in a subshell: only this shell can
# wait for the viewer.
wait_viewer() {
  if ! wait_until "$(wait_limit "$1")" viewer_ended; then
    kill -9 "$VIEWER_PID"
    fail "the viewer did not end within $(wait_limit "$1") s"
  fi
  VIEWER_RC=0
  wait "$VIEWER_PID" || VIEWER_RC=$?
  VIEWER_PID=""
}
