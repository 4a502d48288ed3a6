#!/usr/bin/env bash
# orvane-render's -o as a user meets it: devices stay devices (a full one fails with the system's
# reason), "-" sends the picture down a pipe and is refused on a terminal (status 2).
set -u
RENDER=$1
source "$(dirname "$0")/lib.sh"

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
script -qec "'$RENDER' --key $KEY -o - 2>'$TMP/err'" /dev/null >/dev/null || RC=$?
[ "$RC" = 2 ] || fail "-o - on a terminal: exit $RC, not 2"
grep -qxF "orvane-render: -o -: standard output is a terminal; redirect it to a file or a pipe" err ||
  fail "-o - on a terminal: $(cat err)"
[ "$(ls -A | sort | tr '\n' ' ')" = "err piped.png " ] || fail "stray files: $(ls -A)"
echo ok
