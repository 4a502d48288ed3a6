#!/usr/bin/env bash
# Keys on the clipboard and going back: Ctrl+C puts the shown key there; Ctrl+V shows the key
# found there, printing exactly what orvane-roll prints for it; text that is no key, more text
# than a key could be, and an owner that never answers each get one line on stderr saying so and
# change nothing; Backspace gives back the system before, picture for picture,
# printing nothing. Plain C and V do nothing.
ORVANE=$1 ROLL=$2
source "$(dirname "$0")/../support/lib.sh"
# No picture here looks at the window's bottom line: a told line goes soon, and a still picture
# after one need not wait its usual time.
export ORVANE_WINDOW_LINE_MS=500
KEY=1765500179
PASTED=1765500030  # a phenomenon: another picture altogether

start_x
start_viewer --windowed --no-vsync --key "$KEY"
win=$(viewer_window) || exit 1
settled_shot "$win" "$TEST_TMP/start.png"
"$ROLL" "$KEY" >"$TEST_TMP/expected"

# Ctrl+C: the key as decimal text. Plain C and V before it do nothing at all: the Ctrl+V after
# them, whose line shows that the viewer got past them, is the only thing said.
set_clipboard "untouched"
quiet=$(stderr_lines)
press "$win" c
press "$win" v
press "$win" ctrl+v
wait_stderr_lines $((quiet + 1)) || fail "Ctrl+V with no key on the clipboard said nothing"
[ "$(read_clipboard)" = untouched ] || fail "plain C changed the clipboard"
[ "$(stderr_lines)" = $((quiet + 1)) ] || fail "plain C or V said something: $(viewer_stderr | tail -2)"
grep -qF "the clipboard's text 'untouched' is not a key" "$TEST_TMP/stderr" ||
  fail "Ctrl+V did not name the text"
press "$win" ctrl+c
clipboard_becomes "$KEY" || fail "Ctrl+C put '$(read_clipboard)' on the clipboard, not $KEY"

# Text that is no key, more text than a key could ever be, and an owner that never answers: one
# line each on stderr saying so, nothing else changes. The Ctrl+C after each proves by its own
# line that nothing more was coming from the Ctrl+V.
bad_paste() {
  local lines
  lines=$(stderr_lines)
  press "$win" ctrl+v
  press "$win" ctrl+c
  wait_stderr_lines $((lines + 2)) || fail "$1: no line on stderr"
  [ "$(stderr_lines)" = $((lines + 2)) ] || fail "$1: not one line on stderr"
  viewer_stderr | tail -2 | head -1 | grep -qF "$2" || fail "$1: $(viewer_stderr | tail -2)"
  viewer_stderr | tail -1 | grep -qF "copied key $KEY" || fail "$1: the key changed"
}
set_clipboard "key = 12"
bad_paste "text that is no key" "orvane: the clipboard's text 'key = 12' is not a key; a key is a whole number from -2147483648 to 2147483647"
head -c 1048576 /dev/zero | tr '\0' 7 | xclip -selection clipboard
bad_paste "1 MiB of text" "orvane: the clipboard holds more text than a key could ever be"
head -c 5000 /dev/zero | tr '\0' 7 | xclip -selection clipboard
bad_paste "5000 bytes of text" \
  "orvane: the clipboard holds more text than a key could ever be (5000 bytes)"
# A stopped owner: xclip -quiet stays in the foreground, so $! is the owner itself.
printf '%s' "$PASTED" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
owner=$!
clipboard_becomes "$PASTED" || fail "xclip did not take the clipboard"
kill -STOP "$owner"
bad_paste "an owner that never answers" \
  "orvane: cannot read the clipboard: the program that holds it never answered"
kill -CONT "$owner"
kill "$owner"
settled_shot "$win" "$TEST_TMP/after-bad.png"
same_picture "$TEST_TMP/start.png" "$TEST_TMP/after-bad.png" || fail "a bad clipboard changed the picture"

# Ctrl+V with a key (blanks around it): stdout gains exactly what orvane-roll prints for it.
set_clipboard "  $PASTED
"
press "$win" ctrl+v
changed_shot "$win" "$TEST_TMP/start.png" "$TEST_TMP/pasted.png" || fail "Ctrl+V did not change the picture"
"$ROLL" "$PASTED" >>"$TEST_TMP/expected"
cmp -s "$TEST_TMP/expected" "$TEST_TMP/stdout" || fail "stdout after Ctrl+V is not orvane-roll $KEY, then orvane-roll $PASTED"
press "$win" ctrl+c
clipboard_becomes "$PASTED" || fail "Ctrl+C after Ctrl+V copied '$(read_clipboard)'"

# Enter rolls on; Backspace twice goes back through the pasted system to the first, exactly.
press "$win" Return
changed_shot "$win" "$TEST_TMP/pasted.png" "$TEST_TMP/rolled.png" || fail "Enter did not change the picture"
press "$win" BackSpace
changed_shot "$win" "$TEST_TMP/rolled.png" "$TEST_TMP/back1.png" || fail "Backspace after Enter changed nothing"
same_picture "$TEST_TMP/pasted.png" "$TEST_TMP/back1.png" ||
  fail "Backspace after Enter did not give back the pasted system's picture"
press "$win" BackSpace
changed_shot "$win" "$TEST_TMP/back1.png" "$TEST_TMP/back2.png" || fail "Backspace after Ctrl+V changed nothing"
same_picture "$TEST_TMP/start.png" "$TEST_TMP/back2.png" ||
  fail "Backspace after Ctrl+V did not give back the first picture ($(pixels_differing "$TEST_TMP/start.png" "$TEST_TMP/back2.png") pixels differ)"
press "$win" ctrl+c
clipboard_becomes "$KEY" || fail "after going back the key is '$(read_clipboard)', not $KEY"

press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "Escape ended the viewer with $VIEWER_RC"
# All of it: the two start-up-like outputs, then only the dice of Enter's roll (stdout is
# buffered until the end, so this is checked last). Going back prints nothing.
expected_size=$(stat -c %s "$TEST_TMP/expected")
head -c "$expected_size" "$TEST_TMP/stdout" | cmp -s - "$TEST_TMP/expected" || fail "stdout changed"
[ "$(stat -c %s "$TEST_TMP/stdout")" -gt "$expected_size" ] || fail "Enter printed no dice"
[ "$(grep -c 'Star Info Dump' "$TEST_TMP/stdout")" = 2 ] || fail "a report was printed beyond the two"
echo "ok"
