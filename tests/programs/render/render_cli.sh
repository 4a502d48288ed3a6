#!/usr/bin/env bash
# orvane-render as a user runs it, with no display: the default file, the size, the view options
# reaching the picture (each one against the picture without it is render_views_test's), silence
# on success, and failures (bad usage 2, unwritable file or no images 1) that leave no file behind.
# Every run that draws loads the images afresh: runs are shared between checks where they can be.
set -u
RENDER=$1
# A fontconfig setup that finds no font at all.
NO_FONTS=$2
source "$(dirname "$0")/../../support/lib.sh"
# A scratch folder as the working directory, and no display: the program draws offscreen.
cd "$TEST_TMP" || exit 1
unset DISPLAY WAYLAND_DISPLAY

# A system whose first slot is a clouded planet, so every option has something to change.
KEY=1765500029

run_program "$RENDER" --key "$KEY"
[ "$RC" = 0 ] || fail "exit $RC: $ERR"
[ -z "$OUT$ERR" ] || fail "a successful run printed: $OUT$ERR"
[ "$(identify -format '%m %wx%h' "orvane-$KEY.png")" = "PNG 640x480" ] ||
  fail "orvane-$KEY.png is not a 640x480 PNG"

run_program "$RENDER" --key "$KEY" --size 1280x720 -o wide.png
[ "$RC" = 0 ] || fail "--size 1280x720: exit $RC: $ERR"
[ "$(identify -format '%wx%h' wide.png)" = 1280x720 ] || fail "--size 1280x720 gave another size"

# Each view option against the picture without it is render_views_test's, drawn in one process.
# Here the program's own handling: the view options reach the picture, the viewer's start values
# all together leave it as it is, and an existing file is replaced by the new picture.
run_program "$RENDER" --key "$KEY" -o changed.png --select 1
[ "$RC" = 0 ] || fail "--select 1: exit $RC: $ERR"
same_picture "orvane-$KEY.png" changed.png && fail "--select 1 did not change the picture"
cp changed.png replaced.png
run_program "$RENDER" --key "$KEY" -o replaced.png --select 0 --zoom -5 --turn 15,0 --filter 2
[ "$RC" = 0 ] || fail "the viewer's start values: exit $RC: $ERR"
same_picture "orvane-$KEY.png" replaced.png ||
  fail "the viewer's start values changed the picture, or an existing file was not replaced"

# Bad usage: status 2, one line on stderr, nothing on stdout, no file.
for args in "" "--key" "--key x" "--key 1 --size 0x0" "--key 1 --filter 7" "--key 1 --nope"; do
  # shellcheck disable=SC2086
  run_program "$RENDER" $args -o bad.png
  [ "$RC" = 2 ] || fail "'$args': exit $RC, not 2"
  [ -z "$OUT" ] || fail "'$args' printed on stdout: $OUT"
  [ "$(wc -l <"$TEST_TMP/err")" = 1 ] || fail "'$args' did not print one line: $ERR"
  [ ! -e bad.png ] || fail "'$args' wrote a file"
done

# A file that cannot be written (a folder that is a file, even for root): status 1, the reason,
# and nothing left in the folder.
touch not-a-folder
before=$(ls -A | sort)
run_program "$RENDER" --key "$KEY" -o not-a-folder/picture.png
[ "$RC" = 1 ] || fail "an unwritable file: exit $RC, not 1"
case "$ERR" in *not-a-folder/picture.png*) ;; *) fail "the failure does not name the file: $ERR" ;; esac
[ "$(ls -A | sort)" = "$before" ] || fail "an unwritable file left something behind"

# No images anywhere: status 1 with the reason, no file.
mkdir lone && cp "$RENDER" lone/orvane-render
(cd lone && ./orvane-render --key "$KEY" >"$TEST_TMP/out" 2>"$TEST_TMP/err")
RC=$?
[ "$RC" = 1 ] || fail "no images: exit $RC, not 1"
tried="Data is missing; $PWD/lone/Data is missing; $PWD/share/orvane/Data is missing"
[ "$(cat "$TEST_TMP/err")" = "orvane-render: no images found: $tried" ] ||
  fail "no images: not one line listing the folders tried: $(cat "$TEST_TMP/err")"
[ ! -e "lone/orvane-$KEY.png" ] || fail "no images, yet a file was written"

# One image that does not decode, where no folder holds all six: a picture would lack that
# surface, so none is drawn (status 1), and the one line names the file and why.
mkdir lone/Data
cp "$(dirname "$RENDER")/Data/"*.bmp lone/Data/
printf 'junk' >lone/Data/jupitermap.bmp
(cd lone && ./orvane-render --key "$KEY" >"$TEST_TMP/out" 2>"$TEST_TMP/err")
RC=$?
[ "$RC" = 1 ] || fail "a broken image and nothing else: exit $RC, not 1"
tried="Data has jupitermap.bmp, but it cannot be read: too short for a BMP file (4 bytes)"
tried="$tried; $PWD/lone/Data has jupitermap.bmp, but it cannot be read: too short for a BMP file (4 bytes)"
tried="$tried; $PWD/share/orvane/Data is missing"
[ "$(cat "$TEST_TMP/err")" = "orvane-render: no images found: $tried" ] ||
  fail "a broken image and nothing else: $(cat "$TEST_TMP/err")"
[ ! -e "lone/orvane-$KEY.png" ] || fail "a picture without a surface was written"

# A Data folder in the working directory without the images (empty, or one image short) does not
# hide the ones beside the program: the same picture as above, and nothing said.
mkdir -p empty/Data short/Data
cp "$(dirname "$RENDER")/Data/"*.bmp short/Data/ && rm short/Data/venusmap.bmp
for work in empty short; do
  (cd "$work" && "$RENDER" --key "$KEY" >"$TEST_TMP/out" 2>"$TEST_TMP/err")
  RC=$?
  [ "$RC" = 0 ] || fail "an unusable ./Data ($work): exit $RC: $(cat "$TEST_TMP/err")"
  [ ! -s "$TEST_TMP/out" ] && [ ! -s "$TEST_TMP/err" ] || fail "an unusable ./Data ($work) printed something"
  same_picture "$work/orvane-$KEY.png" "orvane-$KEY.png" || fail "an unusable ./Data ($work) changed the picture"
done

# Six junk files named as the images, or one image cut short, in ./Data do not hide the images
# beside the program: the same picture, and one line saying which folder was passed over, naming
# its first file that does not decode and why.
beside=$(realpath "$(dirname "$RENDER")")/Data
mkdir -p junk/Data cut/Data
for name in sunmap earthcloudmap earthcloudmapmask earthmap jupitermap venusmap; do
  echo "not an image" >"junk/Data/$name.bmp"
done
cp "$(dirname "$RENDER")/Data/"*.bmp cut/Data/
head -c 100 "$(dirname "$RENDER")/Data/earthmap.bmp" >cut/Data/earthmap.bmp
for work in junk:"has sunmap.bmp, but it cannot be read: too short for a BMP file (13 bytes)" \
            cut:"has earthmap.bmp, but it cannot be read: truncated: the pixel data needs bytes 54 to 1572918 but the file has 100"; do
  dir=${work%%:*}
  (cd "$dir" && "$RENDER" --key "$KEY" >"$TEST_TMP/out" 2>"$TEST_TMP/err")
  RC=$?
  [ "$RC" = 0 ] || fail "./Data of $dir: exit $RC: $(cat "$TEST_TMP/err")"
  [ "$(cat "$TEST_TMP/err")" = "orvane-render: images from $beside; Data ${work#*:}" ] ||
    fail "./Data of $dir: $(cat "$TEST_TMP/err")"
  same_picture "$dir/orvane-$KEY.png" "orvane-$KEY.png" || fail "./Data of $dir changed the picture"
done

# What the drawing libraries find wrong (no font) reaches stderr under this program's name,
# line by line: no line speaks as another program.
mkdir -p nofont
(cd nofont && FONTCONFIG_FILE="$NO_FONTS" "$RENDER" --key "$KEY" >"$TEST_TMP/out" 2>"$TEST_TMP/err")
RC=$?
[ "$RC" = 0 ] || fail "no font: exit $RC: $(cat "$TEST_TMP/err")"
grep -q "font" "$TEST_TMP/err" || fail "the missing font went unmentioned: $(cat "$TEST_TMP/err")"
if grep -v "^orvane-render: " "$TEST_TMP/err"; then fail "lines above do not start with orvane-render:"; fi

run_program "$RENDER" --version
[ "$RC" = 0 ] && [[ "$OUT" =~ ^orvane-render\ [0-9] ]] || fail "--version printed '$OUT'"
echo ok
