# Helpers for the window tests that look at the viewer's picture: screenshots, comparing them,
# waiting for a still picture, and the mouse. Source after lib.sh.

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
  xdotool windowfocus --sync "$id" 2>/dev/null || fail "cannot focus the window"
  echo "$id"
}

# Screenshot of window $1 into file $2. Bounded: import can wait for ever on a window whose
# program died in the middle of it.
shot() {
  timeout 20 import -window "$1" "$2" 2>/dev/null || fail "cannot take a screenshot of window $1"
}

# How many pixels differ between images $1 and $2.
pixels_differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

same_picture() { [ "$(pixels_differing "$1" "$2")" = 0 ]; }

# True when image $1 is black all over (a window not drawn yet).
all_black() { [ "$(convert "$1" -format '%[max]' info:)" = 0 ]; }

# Takes another shot of window $1; true when it is the picture in $2, and not all black;
# otherwise the new shot replaces $2.
shot_again_same() {
  shot "$1" "$E2E_TMP/settle.png"
  if same_picture "$2" "$E2E_TMP/settle.png" && ! all_black "$2"; then return 0; fi
  cp "$E2E_TMP/settle.png" "$2"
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
readouts() { convert "$1" -crop 230x20+410+458 +repage "$2"; }

# A left-button drag in window $1 from ($2,$3) by ($4,$5) pixels, in ten steps.
drag() {
  local win=$1 x=$2 y=$3 dx=$4 dy=$5
  xdotool mousemove --window "$win" --sync "$x" "$y" mousedown 1
  for i in $(seq 10); do
    # --sync: each step waits until the pointer is there, so the steps stay apart.
    xdotool mousemove --window "$win" --sync $((x + dx * i / 10)) $((y + dy * i / 10))
  done
  xdotool mouseup 1
}

# A left click at ($2,$3) in window $1.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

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
