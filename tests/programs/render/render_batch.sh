#!/usr/bin/env bash
# orvane-render for many keys in one process, as a user runs it with no display: each picture the
# same as a run for its key alone, keys piped from orvane-roll --find, bad keys refused before
# anything is drawn, a failed write that keeps the pictures before it, progress only on a
# terminal, and Ctrl+C or SIGTERM between pictures.
set -u
RENDER=$1
ROLL=$2
source "$(dirname "$0")/../../support/lib.sh"
# A scratch folder as the working directory, and no display: the program draws offscreen.
cd "$TEST_TMP" || exit 1
unset DISPLAY WAYLAND_DISPLAY

# Systems that differ: a clouded first slot, a rich system, a phenomenon (which keeps the figures
# of the star before it, unless each picture starts afresh) and a key at the bottom of the range.
KEYS="1765500029 1765500179 1765500030 -2147483648"
VIEW="--size 160x120 --select 2 --turn 30,10"

# A batch, each picture pixel for pixel a one-key run's, and silent on success.
mkdir batch single
# shellcheck disable=SC2086
run_program "$RENDER" $VIEW --key 1765500029 --key 1765500179 --key 1765500030 --key=-2147483648 -o 'batch/{key}.png'
[ "$RC" = 0 ] || fail "a batch: exit $RC: $ERR"
[ -z "$OUT$ERR" ] || fail "a successful batch printed: $OUT$ERR"
for key in $KEYS; do
  # shellcheck disable=SC2086
  "$RENDER" $VIEW --key="$key" -o "single/$key.png" || fail "a one-key run of $key failed"
  same_picture "batch/$key.png" "single/$key.png" || fail "$key in a batch differs from its one-key run"
done
same_picture batch/1765500029.png batch/1765500179.png && fail "two systems gave the same picture"

# Keys piped from a search, with the default file names.
mkdir piped && cd piped || exit 1
"$ROLL" --find --from 1765500000 --count 200 --earthlike --limit 3 >found.txt ||
  fail "orvane-roll --find failed"
[ "$(wc -l <found.txt)" = 3 ] || fail "the search did not find three systems: $(cat found.txt)"
"$ROLL" --find --from 1765500000 --count 200 --earthlike --limit 3 |
  "$RENDER" --size 160x120 --keys - 2>"$TEST_TMP/err" || fail "keys from a pipe: $(cat "$TEST_TMP/err")"
while read -r key _; do
  [ "$(identify -format '%m %wx%h' "orvane-$key.png")" = "PNG 160x120" ] ||
    fail "no picture orvane-$key.png for a piped key"
done <found.txt
[ "$(find . -name '*.png' | wc -l)" = 3 ] || fail "keys from a pipe wrote other files: $(ls)"
cd .. || exit 1

# Bad usage: status 2, one line naming the argument (and the line of a keys file), no file.
printf '1765500029\n\n1765500179 rest\nseven\n' >bad-line.txt
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  run_program "$RENDER" $args
  [ "$RC" = 2 ] || fail "'$args': exit $RC, not 2"
  [ -z "$OUT" ] || fail "'$args' printed on stdout: $OUT"
  [ "$(wc -l <"$TEST_TMP/err")" = 1 ] || fail "'$args' did not print one line: $ERR"
  case "$ERR" in "orvane-render: $expected"*) ;; *) fail "'$args' said: $ERR" ;; esac
  [ -z "$(find . -newer bad-line.txt -name '*.png')" ] || fail "'$args' wrote a picture"
done <<'TABLE'
--keys bad-line.txt -o out-{key}.png|--keys bad-line.txt, line 4: 'seven' is not a key
--key 1 --key 2 -o same.png|--output 'same.png' has no {key}
--keys batch-keys-that-are-not-there.txt|--keys 'batch-keys-that-are-not-there.txt' cannot be read
--key 1 --keys bad-line.txt|--key and --keys do not go together
--key 1 --key x|--key 'x' is not a key
--key 1 --bogus|unknown option '--bogus'; see --help
TABLE
# A bad key reads as it does in orvane-roll, after the program's name and the option.
run_program "$RENDER" --key x
roll_says=$("$ROLL" x 2>&1 >/dev/null | head -n 1)
[ "${ERR#orvane-render: --key }" = "${roll_says#orvane-roll: }" ] ||
  fail "a bad key reads '$ERR' here but '$roll_says' in orvane-roll"
printf '1\n2\n' >two.txt
run_program "$RENDER" --keys two.txt -o same.png
if [ "$RC" != 2 ] || [[ "$ERR" != *"'same.png' has no {key}"* ]]; then
  fail "two keys of a file, one name: $RC $ERR"
fi

# What a bad line holds is quoted short, with nothing a terminal would act on, and a NUL does not
# cut the message; UTF-16 text is named; a UTF-8 byte-order mark is no part of the first key.
printf '1765500029\n\033]0;owned\007\033[2J\000tail%0100d\n' 1 >control.txt
run_program "$RENDER" --keys control.txt
[ "$RC" = 2 ] || fail "a line of control bytes: exit $RC"
[ "$ERR" = "orvane-render: --keys control.txt, line 2: '?]0;owned??[2J?tail000000000000000000000...' is not a key; a key is a whole number from -2147483648 to 2147483647" ] ||
  fail "a line of control bytes said: $(printf '%q' "$ERR")"
printf '\377\376\061\000\n\000' >wide.txt
run_program "$RENDER" --keys wide.txt
[ "$RC" = 2 ] && [ "$ERR" = "orvane-render: --keys wide.txt, the text is UTF-16; keys are read from ASCII or UTF-8 text" ] ||
  fail "UTF-16 keys: exit $RC: $ERR"
mkdir marked && printf '\357\273\2771765500029\r\n' >marked/keys.txt
(cd marked && "$RENDER" --size 80x60 --keys keys.txt) || fail "keys after a byte-order mark"
[ -f marked/orvane-1765500029.png ] || fail "keys after a byte-order mark: $(ls marked)"
# A 100 MB line is refused as soon as it cannot be a key, in a few MB and a line of message:
# the address space is capped below what holding the line would take.
for fill in x 7; do
  ERR=$(ulimit -v 200000 && head -c 100000000 /dev/zero | tr '\0' "$fill" | "$RENDER" --keys - 2>&1)
  RC=$?
  [ "$RC" = 2 ] || fail "a 100 MB line of $fill: exit $RC: ${ERR:0:300}"
  [ "${#ERR}" -lt 200 ] || fail "a 100 MB line of $fill: ${#ERR} bytes of message"
done

# Keys that outgrow a capped address space end in one line and status 1, not an abort.
ERR=$(ulimit -v 100000 && yes 0 | head -n 30000000 | "$RENDER" --keys - 2>&1)
RC=$?
[ "$RC" = 1 ] && [ "$ERR" = "orvane-render: out of memory" ] ||
  fail "30 million keys in 100 MB: exit $RC: ${ERR:0:300}"

# A list without a key draws nothing and succeeds, as a search that found nothing; one key from a
# file may have a plain name.
mkdir listed && cd listed || exit 1
printf '\n  \n' | "$RENDER" --keys - -o none.png >"$TEST_TMP/out" 2>&1 || fail "no keys: exit $?: $(cat "$TEST_TMP/out")"
if [ -n "$(ls -A)" ] || [ -s "$TEST_TMP/out" ]; then fail "no keys, yet: $(ls -A) $(cat "$TEST_TMP/out")"; fi
printf '  1765500029 found\n' | "$RENDER" --size 80x60 --keys - -o one.png || fail "one key from a file"
[ "$(identify -format %m one.png)" = PNG ] || fail "one key from a file wrote no one.png"
cd .. || exit 1

# A write that fails midway: status 1 naming that file; the picture before it stays, and no
# picture after it is written.
mkdir midway midway/orvane-2.png
(cd midway && "$RENDER" --size 160x120 --key 1 --key 2 --key 3 >"$TEST_TMP/out" 2>"$TEST_TMP/err")
RC=$?
[ "$RC" = 1 ] || fail "a failed write: exit $RC, not 1"
grep -q "^orvane-render: cannot write orvane-2.png: " "$TEST_TMP/err" ||
  fail "a failed write does not name the file: $(cat "$TEST_TMP/err")"
[ "$(identify -format %m midway/orvane-1.png)" = PNG ] || fail "the picture before the failure went"
[ ! -e midway/orvane-3.png ] || fail "the batch went on after a failed write"

# Progress only on a terminal: a line redrawn with \r while pictures are written, cleared at the
# end (the runs above, with stderr a file, printed nothing on success).
if script -qec true /dev/null >/dev/null 2>&1; then
  mkdir tty && cd tty || exit 1
  script -qec "'$RENDER' --size 80x60 --key 1 --key 2 --key 3" /dev/null >typescript.txt ||
    fail "a batch on a terminal failed: $(cat typescript.txt)"
  grep -q $'\r3 of 3 pictures, orvane-3.png' typescript.txt ||
    fail "no progress line on a terminal: $(cat -v typescript.txt)"
  grep -q $'\r\e\\[K$' typescript.txt || fail "the progress line was not cleared: $(cat -v typescript.txt)"
  cd .. || exit 1
fi

# Ctrl+C (130) and SIGTERM (143) between pictures: the batch stops, and every file left is a
# whole picture.
seq 1 100000 >many.txt
for stop in INT:130 TERM:143; do
  signal=${stop%:*}
  mkdir "stopped-$signal" && cd "stopped-$signal" || exit 1
  "$RENDER" --size 32x24 --keys ../many.txt >/dev/null 2>"$TEST_TMP/err" &
  pid=$!
  while [ ! -e orvane-1.png ] && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  kill "-$signal" "$pid"
  RC=0
  wait "$pid" || RC=$?
  [ "$RC" = "${stop#*:}" ] || fail "SIG$signal: exit $RC, not ${stop#*:}: $(cat "$TEST_TMP/err")"
  for picture in orvane-*.png; do
    identify "$picture" >/dev/null 2>&1 || fail "SIG$signal left a broken $picture"
  done
  [ ! -e orvane-100000.png ] || fail "SIG$signal did not stop the batch"
  others=$(find . -mindepth 1 ! -name 'orvane-*.png')
  [ -z "$others" ] || fail "SIG$signal left other files: $others"
  cd .. || exit 1
done
echo ok
