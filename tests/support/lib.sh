# The test scripts' one library, sourced by each: a scratch folder of the script's own, failing
# (at once, or counted to the end), bounded waits, running a program, comparing pictures, and for
# the window tests a private X server, the viewer, its windows, keys, screenshots and clipboard.
# Every wait has a limit; a viewer that does not react is killed and the test fails.
set -u

# A folder of the script's own, removed when it ends (with the X server and the viewer it
# started).
TEST_TMP=$(mktemp -d)
XVFB_PID=""
VIEWER_PID=""
# A catalogue of the test's own, not there until a test writes it: the user's catalogue is
# neither read (a catalogued system's name would change the title) nor written.
export ORVANE_CATALOGUE="$TEST_TMP/catalogue.sqlite3"
# ImageMagick spreads each small picture over every core by default; with tests side by side its
# threads only wait for each other, and a script calls it hundreds of times.
export MAGICK_THREAD_LIMIT=1
# So does Mesa's software rasteriser, in the viewer under Xvfb and in orvane-render alike; drawn
# on the calling thread, the picture is the same to the pixel.
export LP_NUM_THREADS=0

cleanup() {
  [ -n "$VIEWER_PID" ] && kill -9 "$VIEWER_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$TEST_TMP"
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

# A pause of $1 seconds without starting a process (a script waits thousands of times, and with
# tests side by side every process started costs): a read that times out on a pipe nobody writes.
# (Open, the pipe needs no name: the scratch folder stays the test's own.)
mkfifo "$TEST_TMP/pause"
exec {PAUSE_FD}<>"$TEST_TMP/pause"
rm "$TEST_TMP/pause"
pause() {
  local nothing
  read -r -t "$1" -u "$PAUSE_FD" nothing || true
}

# Runs "$@" until it succeeds (true) or $1 seconds of wall time have passed (false); between
# tries, a pause short enough that a state is seen soon after it comes.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -le "$end" ] || return 1
    pause 0.05
  done
}

# Fails the test at once (with the viewer's stderr, when a viewer ran).
fail() {
  echo "FAIL: $*" >&2
  if [ -s "$TEST_TMP/stderr" ]; then
    echo "--- viewer stderr:" >&2
    cat "$TEST_TMP/stderr" >&2
  fi
  exit 1
}

# For a table of cases: says what failed and goes on, so that one run shows every case that
# fails; exit_if_failed then ends the script.
FAILURES=0
fail_later() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}
exit_if_failed() { [ "$FAILURES" = 0 ] || exit 1; }

# Runs program $1 with the arguments after it, stdout into $TEST_TMP/out and stderr into
# $TEST_TMP/err; sets RC to its exit status and OUT and ERR to the two streams. With RUN_LIMIT
# set, a run still going after that many seconds is killed (status 137): a hang fails the test.
run_program() {
  RC=0
  if [ -n "${RUN_LIMIT:-}" ]; then
    timeout -s KILL "$RUN_LIMIT" "$@" >"$TEST_TMP/out" 2>"$TEST_TMP/err" || RC=$?
  else
    "$@" >"$TEST_TMP/out" 2>"$TEST_TMP/err" || RC=$?
  fi
  OUT=$(cat "$TEST_TMP/out")
  ERR=$(cat "$TEST_TMP/err")
}

# --- The X driver (support/x_driver.cpp): keys, the mouse, titles and pictures, asked of one
# process for the whole script (a window test asks hundreds of times; a process started for each
# was a third of its time). CTest names it in ORVANE_X_DRIVER.

if [ -n "${ORVANE_X_DRIVER:-}" ]; then
  coproc X_DRIVER { exec "$ORVANE_X_DRIVER"; }
fi

# Asks the driver for the request made of the arguments; its answer (the title, the count...) is
# left in XD_ANSWER. False, with the reason in XD_ANSWER, when it refused.
xd() {
  [ -n "${X_DRIVER[1]:-}" ] ||
    fail "no X driver: ORVANE_X_DRIVER must name the build's tests/support/orvane-x-driver"
  local IFS=$'\t' reply
  # The working folder first: the driver takes relative file names from the script's.
  printf '%s\t%s\n' "$PWD" "$*" >&"${X_DRIVER[1]}"
  IFS= read -r -t "$(wait_limit)" -u "${X_DRIVER[0]}" reply || fail "the X driver did not answer: $*"
  XD_ANSWER=""
  [[ $reply == *$'\t'* ]] && XD_ANSWER=${reply#*$'\t'}
  [ "${reply%%$'\t'*}" = ok ]
}

# How many pixels differ between images $1 and $2 ("size" when their sizes do).
pixels_differing() { xd differ "$1" "$2" && echo "$XD_ANSWER"; }

# Two pictures with no pixel apart.
same_picture() { xd differ "$1" "$2" && [ "$XD_ANSWER" = 0 ]; }

# True when image $1 is black all over (a window not drawn yet).
all_black() { xd black "$1" && [ "$XD_ANSWER" = 1 ]; }

# The part of image $1 at ($2,$3), $4 wide and $5 high, into $6. Below 0, $2 and $3 count from
# the right and the bottom edge; 0 or below, $4 and $5 reach that far short of the edge.
crop() { xd crop "$@" || fail "cannot crop $1: $XD_ANSWER"; }

# A private X server on a free display (-displayfd picks it without races between tests),
# with a screen of $1 (default 1024x768); further arguments go to Xvfb.
# -noreset: by default the server resets when its last client leaves, and a program connecting
# during that reset is refused, so a test that starts a second viewer after the first would flake.
start_x() {
  local screen=${1:-1024x768}
  shift || true
  # -ardelay: a key held while a busy viewer takes it never repeats (press waits for the viewer).
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset -ardelay 60000 "$@" \
    3>"$TEST_TMP/display" 2>/dev/null &
  XVFB_PID=$!
  wait_until "$(wait_limit)" test -s "$TEST_TMP/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$TEST_TMP/display")"
  unset WAYLAND_DISPLAY
  # The number is announced before the server may take clients; wait until one gets through.
  wait_until "$(wait_limit)" xd display "$DISPLAY" || fail "Xvfb on $DISPLAY takes no clients: $XD_ANSWER"
}

stop_x() {
  xd display -
  kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  rm -f "$TEST_TMP/display"
}

# Starts the viewer with the given arguments; stdout and stderr go to files. The viewer reports
# on stderr, at every key press, the frames it has drawn (see frame_report below): a key
# is held until the viewer has taken it, and a picture is taken once the viewer draws no more.
start_viewer() {
  ORVANE_REPORT_FRAMES=1 "$ORVANE" "$@" >"$TEST_TMP/stdout" 2>"$TEST_TMP/stderr" &
  VIEWER_PID=$!
}

# The prefix of the frame reports, which the tests' own checks of stderr leave out.
FRAME_REPORT='orvane: frames drawn: '

# The viewer's stderr without the frame reports.
viewer_stderr() { grep -v "^$FRAME_REPORT" "$TEST_TMP/stderr"; }

# The lines of stderr after its first $1 (as the viewer wrote them, each with its newline but a
# last one not yet ended), into the array STDERR_AFTER. The checks made at every poll and press
# read stderr with the shell's own commands: no process is started for them.
read_stderr_after() { mapfile -s "$1" STDERR_AFTER <"$TEST_TMP/stderr"; }

# Lines of stderr, frame reports included; a line not yet ended is not counted.
raw_stderr_lines() {
  read_stderr_after 0
  local n=${#STDERR_AFTER[@]}
  [ "$n" -gt 0 ] && [[ ${STDERR_AFTER[n - 1]} != *$'\n' ]] && n=$((n - 1))
  echo "$n"
}

# Whether stderr holds $2 frame reports after its first $1 lines.
has_frame_reports_after() {
  local line count=0
  read_stderr_after "$1"
  for line in "${STDERR_AFTER[@]}"; do
    [[ $line == "$FRAME_REPORT"* ]] && count=$((count + 1))
  done
  [ "$count" -ge "$2" ]
}

# Waits (up to E2E_WAIT s) until stderr holds $2 frame reports after its first $1 lines.
frame_reports_after() { wait_until "$(wait_limit)" has_frame_reports_after "$1" "$2"; }

is_viewable() { xd viewable "$1" && [ "$XD_ANSWER" = 1 ]; }

# Waits (up to E2E_WAIT s) until window $1 is mapped and viewable.
wait_viewable() {
  wait_until "$(wait_limit)" is_viewable "$1" || fail "window $1 never became viewable"
}

# Waits (up to E2E_WAIT s) for a frame report after the first $1 lines of stderr; prints the
# first.
next_frame_report() {
  wait_until "$(wait_limit)" has_frame_reports_after "$1" 1 || return 1
  local line
  read_stderr_after "$1"
  for line in "${STDERR_AFTER[@]}"; do
    if [[ $line == "$FRAME_REPORT"* ]]; then
      echo "${line%$'\n'}"
      return 0
    fi
  done
}

# The id of the topmost window named exactly $1 now; empty if none.
window_now() { xd window "$1" && echo "$XD_ANSWER"; }

window_exists() { [ -n "$(window_now "$1")" ]; }

# The same, waiting up to E2E_WAIT s for it to appear.
find_window() {
  wait_until "$(wait_limit)" window_exists "$1" && window_now "$1"
}

# The id of a window whose title starts with $1 now ("Orvane" finds "Orvane - hex 0101 (...)");
# empty if none.
window_titled_now() { xd titled "$1" && echo "$XD_ANSWER"; }
has_window_titled() { [ -n "$(window_titled_now "$1")" ]; }

# That window once it is there and shown, waiting up to E2E_WAIT s; fails the test without one.
find_window_titled() {
  wait_until "$(wait_limit)" has_window_titled "$1" ||
    fail "no window titled $1... (titles: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
  local id
  id=$(window_titled_now "$1")
  wait_viewable "$id"
  echo "$id"
}

# Width x height of window $1.
window_size() { xd size "$1" && echo "$XD_ANSWER"; }

# The title of window $1 now.
window_title() { xd title "$1" && echo "$XD_ANSWER"; }

# Focuses window $1, waiting until the X server says it has the focus.
focus_window() { xd focus "$1" || fail "cannot focus window $1: $XD_ANSWER"; }

# Presses key $2 in window $1 through the X test extension, as a keyboard would. The viewer
# reads held keys once per pass, so in its window the key stays down until the viewer has taken
# it (its frame report for the press is out); a message box takes it as any X program does.
press() {
  local lines title
  lines=$(raw_stderr_lines)
  # The driver reads the title before the key goes down, which may close the window (the viewer
  # reports the press before it acts on it).
  if ! xd press "$1" "$2"; then
    title=$XD_ANSWER
    xd release "$2"
    fail "cannot press $2 in window $1: $title"
  fi
  title=$XD_ANSWER
  if [ -n "$VIEWER_PID" ] && [[ $title == Orvane* ]]; then
    # One report for each key of a chord such as ctrl+c.
    local keys=${2//[^+]/}
    frame_reports_after "$lines" $((${#keys} + 1)) || {
      xd release "$2"
      fail "the viewer did not take $2 within $(wait_limit) s"
    }
  fi
  xd release "$2"
}

viewer_running() { kill -0 "$VIEWER_PID" 2>/dev/null; }

# Lines the viewer has written to stderr so far, frame reports left out.
stderr_lines() { viewer_stderr | wc -l; }

# Waits (up to $2 s or E2E_WAIT, the longer) for the viewer's stdout to equal file $1.
stdout_becomes() { wait_until "$(wait_limit "${2:-0}")" cmp -s "$1" "$TEST_TMP/stdout"; }

stdout_longer_than() { [ "$(wc -c <"$TEST_TMP/stdout")" -gt "$1" ]; }

# Waits (up to E2E_WAIT s) for the viewer's stdout to be longer than $1 bytes.
stdout_grows() { wait_until "$(wait_limit)" stdout_longer_than "$1"; }

# Whether file $1 holds the text $2, taken as it is.
holds_text() {
  local -a all
  mapfile all 2>/dev/null <"$1" || return 1
  local IFS=
  [[ "${all[*]}" == *"$2"* ]]
}

# Waits (up to $3 s or E2E_WAIT, the longer) for file $1 to hold the text $2, taken as it is.
file_says() { wait_until "$(wait_limit "${3:-0}")" holds_text "$1" "$2"; }

# Waits (up to E2E_WAIT s) for the viewer's stderr to hold the text $1, taken as it is.
stderr_says() { file_says "$TEST_TMP/stderr" "$1"; }

is_titled() {
  TITLE=""
  xd title "$1" && TITLE=$XD_ANSWER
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

# --- The viewer's picture: screenshots, comparing them, waiting for a still picture, the mouse.

# The viewer's window (titled Orvane), focused; fails saying whether the X server still runs,
# so that a display lost under the test is told apart from a viewer that cannot open one.
viewer_window() {
  local id
  id=$(find_window Orvane)
  if [ -z "$id" ]; then
    local server="running"
    kill -0 "$XVFB_PID" 2>/dev/null || server="gone"
    xdpyinfo >/dev/null 2>&1 || server="$server, refusing clients"
    fail "no window titled Orvane on $DISPLAY (X server $server)"
  fi
  # Listed before it is mapped: focus fails on a window not yet shown.
  wait_viewable "$id"
  focus_window "$id"
  echo "$id"
}

# Screenshot of window $1 ("root": the screen) into file $2.
shot() { xd shot "$1" "$2" || fail "cannot take a screenshot of window $1: $XD_ANSWER"; }

# Takes another shot of window $1; true when it is the picture in $2, and not all black;
# otherwise the new shot replaces $2.
shot_again_same() {
  shot "$1" "$TEST_TMP/settle.png"
  if same_picture "$2" "$TEST_TMP/settle.png" && ! all_black "$2"; then return 0; fi
  cp "$TEST_TMP/settle.png" "$2"
  return 1
}

# Waits until the viewer in window $1 draws no more (frames_idle), then until the X server shows
# its last frame, the same picture twice and not all black (up to E2E_WAIT s); leaves it in $2.
settled_shot() {
  frames_idle "$1"
  shot "$1" "$2"
  wait_until "$(wait_limit)" shot_again_same "$1" "$2" ||
    fail "the picture of window $1 never settled"
}

# Takes a shot of window $1 into $3; true when it differs from image $2.
shot_differs() {
  shot "$1" "$3"
  ! same_picture "$2" "$3"
}

# Waits (up to E2E_WAIT s) for window $1 to show a picture other than image $2, then for it to
# settle; leaves it in $3. False when the picture never changes. On a loaded machine the viewer
# may take a while to act on a key: a still picture right after one need not be the new one.
changed_shot() {
  wait_until "$(wait_limit)" shot_differs "$1" "$2" "$3" || return 1
  settled_shot "$1" "$3"
}

# The readouts' corner (the angles and zoom printed at the bottom right) of image $1 into $2.
readouts() { crop "$1" 410 458 230 20 "$2"; }

# A left-button drag in window $1 from ($2,$3) by ($4,$5) pixels, in ten steps.
drag() {
  local win=$1 x=$2 y=$3 dx=$4 dy=$5 i
  xd move "$win" "$x" "$y" && xd button 1 down || fail "cannot drag in window $win: $XD_ANSWER"
  # Each step reaches the server before the next: the steps stay apart.
  for ((i = 1; i <= 10; i++)); do
    xd move "$win" $((x + dx * i / 10)) $((y + dy * i / 10)) || fail "cannot drag: $XD_ANSWER"
  done
  xd button 1 up
}

# A left click at ($2,$3) in window $1.
click_at() { xd move "$1" "$2" "$3" && xd button 1 click || fail "cannot click in window $1: $XD_ANSWER"; }

# For a viewer started with ORVANE_REPORT_FRAMES=1 in window $1: presses C (which alone does
# nothing) and sets FRAMES to the frames drawn before the viewer took that press, and FRAMES_IDLE
# to 1 when it owed no more. The line it waits for shows the viewer got past all events before.
frame_report() {
  local lines report
  lines=$(raw_stderr_lines)
  press "$1" c
  report=$(next_frame_report "$lines") || fail "no frame report for a press of C"
  [[ "$report" =~ ^orvane:\ frames\ drawn:\ ([0-9]+)\ \((idle|more\ to\ come)\)$ ]] ||
    fail "not a frame report: $report"
  FRAMES=${BASH_REMATCH[1]}
  FRAMES_IDLE=0
  [ "${BASH_REMATCH[2]}" = idle ] && FRAMES_IDLE=1
  return 0
}

reports_idle() {
  frame_report "$1"
  [ "$FRAMES_IDLE" = 1 ]
}

# Waits (up to E2E_WAIT s) until the viewer in window $1 owes no frames (the settling after a
# change is over); FRAMES is then the count drawn.
frames_idle() { wait_until "$(wait_limit)" reports_idle "$1" || fail "the viewer never stopped drawing"; }

# Window $1, once titled $2 (up to E2E_WAIT s); fails with the title it has otherwise.
title_is() { title_becomes "$1" "$2" || fail "the title is '$TITLE', not '$2'"; }

# Types text $2 into window $1, as a keyboard would.
types() {
  focus_window "$1"
  xdotool type --delay 40 "$2"
}

# The clipboard. Its owner must stay alive while it is read: xclip serves it from the background
# until another owner takes over, and the X server ends them all.
set_clipboard() { printf '%s' "$1" | xclip -selection clipboard; }
read_clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_holds() { [ "$(read_clipboard)" = "$1" ]; }
# Waits (up to E2E_WAIT s) for the clipboard to hold $1.
clipboard_becomes() { wait_until "$(wait_limit)" clipboard_holds "$1"; }

# Takes a screenshot of window $1 into $2; true when it is image $3 to the pixel; the count of
# pixels apart is left in `differing`.
window_shows() {
  shot "$1" "$2"
  xd differ "$2" "$3" "${2%.png}-diff.png"
  differing=$XD_ANSWER
  [ "$differing" = 0 ]
}

# Renders with orvane-render ($RENDER) and the options after $2 (the file) and waits for window
# $1, once the viewer owes no frames, to show exactly that picture; leaves the window's last
# screenshot in $2.
same_as_render() {
  local win=$1 shot=$2
  shift 2
  local rendered="${shot%.png}-rendered.png"
  # The window is drawn by Mesa's software rasterizer (Xvfb has no GPU); so is the picture here,
  # even on a machine where EGL would find a GPU.
  env -u DISPLAY LIBGL_ALWAYS_SOFTWARE=1 "$RENDER" "$@" -o "$rendered" 2>"$TEST_TMP/render-stderr" ||
    fail "orvane-render $* failed: $(cat "$TEST_TMP/render-stderr")"
  frames_idle "$win"
  # Idle, the viewer draws nothing more: the picture the X server shows can only become its last.
  differing=""
  wait_until "$(wait_limit)" window_shows "$win" "$shot" "$rendered" && return
  fail "orvane-render $* differs from the window in $differing pixels (see $shot, $rendered)"
}
