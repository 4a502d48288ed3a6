#!/usr/bin/env bash
# What a user can type wrong, run through every program: each mistake gets one line on
# stderr that starts with the program's name (under a usage error, the program's synopsis line
# may follow), never CLI11's own words, nothing on stdout, and the exit status of the table
# (2 bad usage, 1 when --help or --version cannot be written or the catalogue cannot be made, 0 for
# a catalogue named but not there, which reads as empty).
set -u
ROLL=$1 RENDER=$2 VIEWER=$3 CATALOGUE=$4
source "$(dirname "$0")/../support/lib.sh"
cd "$TEST_TMP" || exit 1
# Never the user's own catalogue; and no mistake may make this one.
export ORVANE_CATALOGUE=$TEST_TMP/campaign.sqlite3
# The viewer must never reach a window here.
unset DISPLAY WAYLAND_DISPLAY
mkdir folder
echo 5 >keys.txt
ln -s nowhere/c.sqlite3 dangling


KEY_RANGE="a key is a whole number from -2147483648 to 2147483647"
FORMATS="text, json, csv or html"
RENDER_HINT="give each key its own --key (--key 5 --key 6), or list them in a file for --keys"
VIEWER_HINT="give the key as --key KEY (orvane-roll KEY ... replays several keys)"
COMMANDS="add, edit, remove, list, show, export or import"
SIZE_FORM="a size is CxR, from 1 to 99 columns and 1 to 99 rows (8x10, say)"
STELLAR_EMPTY="--stellar-type '4,,5': item 2 is empty; give types from 1 to 5 separated by commas, e.g. 4,5"

# program | stdout (tty: left alone, closed, full) | status | the message | arguments (shell words)
CASES=$(
  cat <<EOF
roll|-|2|--format needs a format: $FORMATS|--format
roll|-|2|--format needs a format: $FORMATS|--format --find
roll|-|2|unknown --format 'xml'; it is $FORMATS|--format json --format xml
roll|-|2|--jobs needs a whole number from 1 to 1024|--find -j
roll|-|2|--from needs a key|--find --from
roll|-|2|--count '0' is out of range (1 to 4294967296)|--census --count 0
roll|-|2|--count '+-5' is not a whole number from 1 to 4294967296|--census --count +-5
roll|-|2|--jobs '2000' is out of range (1 to 1024)|--find --jobs 2000
roll|-|2|--min-worlds '1001' is out of range (0 to 1000)|--find --min-worlds 1001
roll|-|2|$STELLAR_EMPTY|--find --stellar-type 4,,5
roll|-|2|--find and --census do not go together|--find --census
roll|-|2|--all scans every key; leave out --from and --count|--find --all --count 5
roll|-|2|--limit is for --find|--census --limit 3
roll|-|2|unknown option '--frobnicate'; see --help|5 --frobnicate
roll|-|2|'6': keys are not given with --find; use --from and --count|--find 6
roll|-|2|'--find' is not a key; $KEY_RANGE|-- --find
roll|-|2|'2147483648' is not a key; $KEY_RANGE|2147483648
roll|-|2|--sector needs a key|--sector
roll|-|2|--size needs a size such as 8x10|--sector 0 --size
roll|-|2|--size '8x0' is not a sector size; $SIZE_FORM|--sector 0 --size 8x0
roll|-|2|--size '100x1' is not a sector size; $SIZE_FORM|--sector 0 --size 100x1
roll|-|2|--size '8 10' is not a sector size; $SIZE_FORM|--sector 0 --size '8 10'
roll|-|2|--size is for --sector|--size 3x3 5
roll|-|2|a sector of 8x10 hexes from key 2147483600 runs past the last key, 2147483647; 80 keys are needed and 48 are left|--sector 2147483600
roll|-|2|--find and --sector do not go together|--sector 0 --find
roll|-|2|'5': keys are not given with --sector; its hexes hold its keys|--sector 0 5
roll|-|2|--catalogue needs a file name|-f html 1 --catalogue
roll|-|2|--catalogue is for the pages of -f html with keys, --find or --sector|1 --catalogue c.sqlite3
roll|-|2|--catalogue and --no-catalogue do not go together|-f html 1 --catalogue c --no-catalogue
roll|-|2|--no-sheets is for the page of --sector with -f html|--sector 0 --no-sheets
roll|-|2|--no-sheets is for the page of --sector with -f html|--sector 0 -f csv --no-sheets
roll|-|2|--no-sheets is for the page of --sector with -f html|--format html 5 --no-sheets
roll|-|2|--no-sheets is for the page of --sector with -f html|--find -f html --no-sheets
roll|closed|1|cannot write to standard output: Bad file descriptor|--help
roll|full|1|cannot write to standard output: No space left on device|-h
roll|full|1|cannot write to standard output: No space left on device|--version
render|-|2|--key needs a key|--key
render|-|2|--key needs a key|--key --labels
render|-|2|--output needs a file name|--key 1 -o
render|-|2|unexpected argument '6'; $RENDER_HINT|--key 5 6
render|-|2|unexpected argument '5'; $RENDER_HINT|-- 5
render|-|2|unexpected argument '--key'; $RENDER_HINT|--key 1 -- --key 2
render|-|2|--key is required: a key to render, or --keys FILE|
render|-|2|--key and --keys do not go together|--key 1 --keys keys.txt
render|-|2|--keys 'folder' is a folder; give a file of keys, one a line, or - for standard input|--keys folder
render|-|2|--size '16385x10' is out of range (sides 1 to 16384)|--key 1 --size 16385x10
render|-|2|--filter '3' is out of range (0, 1 or 2)|--key 1 --filter 3
render|-|2|--select '99999999999' is out of range (-2147483648 to 2147483647)|--key 1 --select 99999999999
render|-|2|unknown option '--nope'; see --help|--key 1 --nope
render|-|2|--key 'x' is not a key; $KEY_RANGE|--key x
render|-|2|--map draws a sector's map: give its first key with --sector KEY|--map
render|-|2|--sector is for --map: add --map to draw the sector's map|--sector 5
render|-|2|--map draws a sector's map, not systems: leave out --key and --keys|--sector 5 --map --key 3
render|-|2|--sector-size '0x3' is not a sector size; $SIZE_FORM|--sector 5 --map --sector-size 0x3
render|-|2|--sector-size is for --sector|--key 1 --sector-size 3x3
render|-|2|--earthlike greys a sector's map: give it with --sector KEY --map|--key 1 --earthlike
render|-|2|--catalogue names the hexes of a sector's map: give it with --sector KEY --map|--key 1 --catalogue c.sqlite3
render|closed|1|cannot write to standard output: Bad file descriptor|--help
render|full|1|cannot write to standard output: No space left on device|-h
render|closed|1|cannot write to standard output: Bad file descriptor|--version
viewer|-|2|--min-worlds needs a whole number from 0 to 1000|--min-worlds
viewer|-|2|--key needs a key|--key
viewer|-|2|--key needs a key|--key --windowed
viewer|-|2|unexpected argument '5'; $VIEWER_HINT|5
viewer|-|2|unexpected argument '--windowed'; $VIEWER_HINT|-- --windowed
viewer|-|2|--windowed and --fullscreen cannot be used together|--windowed --fullscreen
viewer|-|2|$STELLAR_EMPTY|--stellar-type 4,,5
viewer|-|2|--min-slots '1001' is out of range (0 to 1000)|--min-slots 1001
viewer|-|2|--class 'GQ': 'Q' is not a star class; the classes are OBFGKMNCP|--class GQ
viewer|-|2|--key '2147483648' is not a key; $KEY_RANGE|--key 2147483648
viewer|-|2|unknown option '--full'; see --help|--full
viewer|-|2|--sector needs a key|--windowed --sector
viewer|-|2|--size needs a size such as 8x10|--sector 0 --size
viewer|-|2|--size 'x10' is not a sector size; $SIZE_FORM|--sector 0 --size x10
viewer|-|2|a sector of 2x2 hexes from key 2147483645 runs past the last key, 2147483647; 4 keys are needed and 3 are left|--sector 2147483645 --size 2x2
viewer|-|2|--key and --sector do not go together; a sector starts on its first key|--key 1 --sector 0
viewer|-|2|--catalogue and --no-catalogue do not go together|--catalogue c --no-catalogue
viewer|closed|1|cannot write to standard output: Bad file descriptor|-h
viewer|full|1|cannot write to standard output: No space left on device|--help
viewer|full|1|cannot write to standard output: No space left on device|--version
catalogue|-|2|no command; give one of $COMMANDS|
catalogue|-|2|no command; give one of $COMMANDS|--catalogue c.sqlite3
catalogue|-|2|unknown command 'lsit'; it is $COMMANDS|lsit
catalogue|-|2|--name needs a name|add 1 --name
catalogue|-|2|--tag needs a tag|list --tag
catalogue|-|2|--catalogue needs a file name|list --catalogue
catalogue|-|2|--catalogue needs a file name|list --catalogue ''
catalogue|-|2|--note-file needs a file name, or - for standard input|edit 1 --note-file
catalogue|-|2|--format needs a format: text or json|show 1 -f
catalogue|-|2|unknown --format 'csv'; it is text or json|show 1 -f csv
catalogue|-|2|--untag is an option of edit, not of add|add 1 --untag x
catalogue|-|2|--note-file is an option of edit, not of add|add 5 --note-file x
catalogue|-|2|--notes is an option of list, not of show|show 1 --notes
catalogue|-|2|unknown option '--nmae'; see --help|edit 1 --nmae x
catalogue|-|2|unexpected argument 'extra'; see --help|--version extra
catalogue|-|2|unknown command 'frob'; it is $COMMANDS|--help frob
catalogue|-|2|--note and --note-file do not go together|edit 1 --note a --note-file b
catalogue|-|2|'x' is not a key; $KEY_RANGE|add x
catalogue|-|2|'--name' is not a key; $KEY_RANGE|add 1 -- --name
catalogue|-|2|unexpected argument 'b'; see --help|export a b
catalogue|-|2|'no way' is not a tag; a tag is 1 to 40 of the letters A-Z and a-z, digits, '-', '_' and '.'|add 1 --tag 'no way'
catalogue|-|2|a name may not hold control characters such as a newline or a tab|add 1 --name $'evil \xe2\x80\xaeeman'
catalogue|-|2|a name may not hold control characters such as a newline or a tab|edit 1 --name $'Kep\xe2\x80\x8bler'
catalogue|-|1|cannot create the catalogue nowhere/c.sqlite3: the folder nowhere is missing|add 1 --catalogue nowhere/c.sqlite3
catalogue|-|1|cannot create the catalogue dangling: it is a link to nowhere/c.sqlite3, and the folder nowhere is missing|add 1 --catalogue dangling
catalogue|-|0|there is no catalogue at typo.sqlite3 yet|list --catalogue typo.sqlite3
catalogue|-|0|there is no catalogue at typo.sqlite3 yet|export --catalogue typo.sqlite3
catalogue|closed|1|cannot write to standard output: Bad file descriptor|--help
catalogue|full|1|cannot write to standard output: No space left on device|list -h
catalogue|full|1|cannot write to standard output: No space left on device|--version
EOF
)

while IFS='|' read -r program stdout status message arguments; do
  case $program in
    roll)
      path=$ROLL name=orvane-roll
      # The usage line of the form the command line was written in.
      before=" $arguments "
      case ${before%% -- *} in
        *" --sector"*) synopsis="usage: orvane-roll --sector KEY [--size CxR] [FILTER ...]" ;;
        *" --census"*) synopsis="usage: orvane-roll --census [FILTER ...] [--from KEY] [--count N | --all]" ;;
        *" --find"*) synopsis="usage: orvane-roll --find [FILTER ...] [--from KEY] [--count N | --all] [--limit M]" ;;
        *" --format"*) synopsis="usage: orvane-roll --format json|csv|html [KEY ...]" ;;
        *) synopsis="usage: orvane-roll [KEY ...]" ;;
      esac
      ;;
    render) path=$RENDER name=orvane-render synopsis="" ;;
    catalogue)
      path=$CATALOGUE name=orvane-catalogue
      synopsis="usage: orvane-catalogue add|edit|remove|list|show|export|import ...; see --help"
      ;;
    viewer)
      path=$VIEWER name=orvane
      synopsis="usage: orvane [--windowed | --fullscreen] [--no-vsync] [--key KEY] [FILTER ...]"
      ;;
  esac
  eval "set -- $arguments"
  what="$name $arguments"
  case $stdout in
    closed) timeout -s KILL 20 "$path" "$@" >&- 2>err ;;
    full) timeout -s KILL 20 "$path" "$@" >/dev/full 2>err ;;
    *) timeout -s KILL 20 "$path" "$@" >out 2>err ;;
  esac
  rc=$?
  [ "$rc" = "$status" ] || fail_later "'$what' exited with $rc, not $status"
  [ "$stdout" != - ] || [ ! -s out ] || fail_later "'$what' printed on stdout: $(head -c 200 out)"
  first=$(head -n 1 err)
  [ "$first" = "$name: $message" ] || fail_later "'$what' said '$first', not '$name: $message'"
  # Under a usage error the synopsis of the form used follows the sentence.
  if [ "$status" = 2 ] && [ -n "$synopsis" ]; then
    second=$(sed -n 2p err)
    [ "$second" = "$synopsis" ] || fail_later "'$what' showed the usage line '$second', not '$synopsis'"
  fi
  # One line of its own; under a usage error the synopsis may follow, and nothing else.
  while IFS= read -r line; do
    [ "$line" = "$first" ] || { [ -n "$synopsis" ] && [ "$line" = "$synopsis" ]; } ||
      fail_later "'$what' printed a second line: '$line'"
  done < <(tail -n +2 err)
  for phrase in "required but received" "TEXT missing" "Excludes" "Requires" "ValidationError" \
    "Could not convert"; do
    grep -qF "$phrase" err && fail_later "'$what' speaks CLI11's words ($phrase): $(cat err)"
  done
  rm -f out err
done <<<"$CASES"

# What the table refuses around is taken: the last value of a single-value option wins, a number
# takes a leading +, -- ends the options, -h is --help.
"$ROLL" --format json --format csv 5 >out 2>err || fail_later "--format twice: $(cat err)"
head -n 1 out | grep -q '^key,' || fail_later "--format json --format csv did not print CSV"
"$ROLL" --find --from +0 --count +2000 --limit +1 -j +2 >out 2>err || fail_later "'+' refused: $(cat err)"
[ "$(wc -l <out)" = 1 ] || fail_later "--limit +1 printed $(wc -l <out) lines"
"$ROLL" -- -5 >out 2>err && "$ROLL" -5 >out2 && cmp -s out out2 || fail_later "orvane-roll -- -5 is not key -5"
for path in "$ROLL" "$RENDER" "$VIEWER" "$CATALOGUE"; do
  "$path" -h >out 2>err && "$path" --help >out2 && cmp -s out out2 && [ ! -s err ] ||
    fail_later "$(basename "$path") -h is not --help"
done

"$CATALOGUE" add +7 --name first --name last >out 2>err &&
  "$CATALOGUE" show 7 -f json | grep -qF '"name":"last"' || fail_later "orvane-catalogue --name twice: $(cat err)"
rm -f "$ORVANE_CATALOGUE"

# No display at all: the viewer's own lines only, none from the libraries it tries.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR timeout -s KILL 20 "$VIEWER" --windowed \
  --key 1 >out 2>err
rc=$?
[ "$rc" = 1 ] || fail_later "with no display the viewer exited with $rc, not 1"
[ -s err ] || fail_later "with no display the viewer said nothing"
if grep -v '^orvane: ' err; then fail_later "with no display, lines above are not the viewer's own"; fi

exit_if_failed
echo "ok: every bad command line gets one line in the program's words"
