#!/usr/bin/env bash
# orvane-render's -o as a user meets it: devices stay devices (a full one fails with the system's
# reason), "-" sends the picture down a pipe and is refused on a terminal (status 2), and Ctrl+C
# or SIGTERM ends a picture that waits for a reader.
set -u
RENDER=$1
source "$(dirname "$0")/../../support/lib.sh"
# A scratch folder as the working directory, and no display: the program draws offscreen.
cd "$TEST_TMP" || exit 1
unset DISPLAY WAYLAND_DISPLAY

KEY=1765500029

if mknod full c 1 7 2>/dev/null && mknod null c 1 3 2>/dev/null; then
  RC=0
  "$RENDER" --key "$KEY" -o full 2>err || RC=$?
  [ "$RC" = 1 ] || fail "-o a full device: exit $RC, not 1"
  grep -qxF "orvane-render: cannot write full: No space left on device" err ||
    fail "-o a full device: $(cat err)"
  [ -c full ] || fail "-o a full device replaced the device"
  "$RENDER" --key "$KEY" -o null 2>err || fail "-o a null device: $(cat err)"
  [ -c null ] || fail "-o a null device replaced the device"
  [ "$(ls -A | sort | tr '\n' ' ')" = "err full null " ] || fail "stray files: $(ls -A)"
  rm -f full null err
else
  echo "skipped the device cases: mknod needs root"
fi

"$RENDER" --key "$KEY" --size 320x240 -o - 2>err | cat >piped.png
[ "$(identify -format '%m %wx%h' piped.png)" = "PNG 320x240" ] || fail "-o - on a pipe: $(cat err)"
[ ! -s err ] || fail "-o - printed: $(cat err)"

# script(1) gives the program a terminal for its standard output.
RC=0
script -qec "'$RENDER' --key $KEY -o - 2>'$TEST_TMP/err'" /dev/null >/dev/null || RC=$?
[ "$RC" = 2 ] || fail "-o - on a terminal: exit $RC, not 2"
grep -qxF "orvane-render: -o -: standard output is a terminal; redirect it to a file or a pipe" err ||
  fail "-o - on a terminal: $(cat err)"
[ "$(ls -A | sort | tr '\n' ' ')" = "err piped.png " ] || fail "stray files: $(ls -A)"
rm -f err piped.png

# Waits (up to $2 s) for process $1 to end; sets RC to its status. Fails when it does not end.
wait_exit() {
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill -9 "$1"
    wait "$1" 2>/dev/null
    return 1
  fi
  RC=0
  wait "$1" || RC=$?
}

# True once a thread of process $1 waits for a FIFO's reader: blocked opening it, or sleeping
# between the attempts of an open that a signal can end.
waits_for_reader() {
  grep -qxE 'wait_for_partner|hrtimer_nanosleep|do_nanosleep' /proc/"$1"/task/*/wchan 2>/dev/null
}

# A signal while the picture waits for a reader: a FIFO nobody opens, and standard output into a
# pipe whose reader took the PNG signature and reads no more (the picture is larger than the
# pipe holds). Either way 130 or 143, soon, and no file left.
mkfifo nobody stalled
for stop in INT:130 TERM:143; do
  signal=${stop%:*}
  "$RENDER" --key "$KEY" -o nobody 2>err &
  pid=$!
  # Bounded by the test's own time limit: on a loaded machine drawing may take a minute. Seen
  # once is enough: between its attempts to open, the program is briefly in no waiting state.
  waited=false
  for _ in $(seq 3000); do
    waits_for_reader "$pid" && waited=true && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! $waited; then
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    RC=0
    wait "$pid" || RC=$?
    fail "-o a FIFO nobody opens: never waited for a reader (exit $RC): $(cat err)"
  fi
  kill "-$signal" "$pid"
  wait_exit "$pid" 10 || fail "-o a FIFO nobody opens: SIG$signal did not end it"
  [ "$RC" = "${stop#*:}" ] || fail "-o a FIFO nobody opens, SIG$signal: exit $RC, not ${stop#*:}: $(cat err)"
  [ ! -s err ] || fail "-o a FIFO nobody opens, SIG$signal: $(cat err)"

  { head -c 8 >signature; exec sleep 120; } <stalled &
  reader=$!
  "$RENDER" --key "$KEY" --size 2000x2000 -o - >stalled 2>err &
  pid=$!
  for _ in $(seq 3000); do
    [ "$(stat -c %s signature 2>/dev/null)" = 8 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$(stat -c %s signature 2>/dev/null)" != 8 ]; then
    kill "$reader" "$pid" 2>/dev/null
    fail "-o - into a pipe: nothing came: $(cat err)"
  fi
  kill "-$signal" "$pid"
  stopped=0
  wait_exit "$pid" 10 || stopped=1
  kill "$reader" 2>/dev/null
  wait "$reader" 2>/dev/null
  [ "$stopped" = 0 ] || fail "-o - into a pipe nobody empties: SIG$signal did not end it"
  [ "$RC" = "${stop#*:}" ] || fail "-o - into a stalled pipe, SIG$signal: exit $RC, not ${stop#*:}: $(cat err)"
  rm -f signature
done
[ "$(ls -A | sort | tr '\n' ' ')" = "err nobody stalled " ] || fail "stray files: $(ls -A)"
rm -f err nobody stalled

# A link another user planted in a sticky folder anyone may write to, as root runs the program
# there: one line naming the link and why, status 1, and the file or device it names untouched.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  mkdir shared secrets && chmod 1777 shared
  echo secret >secrets/secret.txt
  mknod secrets/null c 1 3 || fail "mknod as root failed"
  for target in secret.txt null; do
    ln -sf "$TEST_TMP/secrets/$target" shared/orvane-5.png
    chown -h nobody shared/orvane-5.png
    RC=0
    (cd shared && "$RENDER" --key 5 2>"$TEST_TMP/err") || RC=$?
    [ "$RC" = 1 ] || fail "a planted link to $target: exit $RC, not 1: $(cat err)"
    [ "$(cat err)" = "orvane-render: cannot write orvane-5.png: the link orvane-5.png belongs to another user in a sticky folder anyone may write to, so it is not followed" ] ||
      fail "a planted link to $target: $(cat err)"
    [ "$(ls -A shared)" = orvane-5.png ] && [ -L shared/orvane-5.png ] ||
      fail "a planted link to $target: the folder holds $(ls -A shared)"
  done
  [ "$(cat secrets/secret.txt)" = secret ] || fail "a planted link overwrote the file it names"
  [ -c secrets/null ] || fail "a planted link replaced the device it names"
  # The caller's own link there is followed as any other.
  chown -h root shared/orvane-5.png
  (cd shared && "$RENDER" --key 5 2>"$TEST_TMP/err") || fail "root's own link in a sticky folder: $(cat err)"
  rm -rf shared secrets err
else
  echo "skipped the planted links: they need root and a user 'nobody'"
fi
echo ok
