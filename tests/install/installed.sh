#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix, and checks what a user gets there:
# exactly the expected files (no tests, benchmarks or painters), a valid desktop entry, icons of
# their stated sizes, manual pages that render without warnings, --version on every program, and
# programs that still run from the moved prefix: orvane-roll (and the Python module, when built)
# prints what the build's prints, and the
# viewer, started through a symlink from a folder without images, finds its installed images.
#   installed.sh BUILD_DIR VERSION PROGRAM...
# With ORVANE_INSTALLED_TREE set to an installed tree (e.g. the usr/ of an unpacked .deb), that tree
# is checked instead of a fresh `cmake --install`; it is moved, so pass a copy you can spare.
BUILD=$1 VERSION=$2
shift 2
PROGRAMS=("$@")
# The window tests' driver, from the build (it is not installed).
export ORVANE_X_DRIVER=${ORVANE_X_DRIVER:-$(realpath "$BUILD")/orvane-x-driver}
source "$(dirname "$0")/../support/lib.sh"

if [ -n "${ORVANE_INSTALLED_TREE:-}" ]; then
  mv "$ORVANE_INSTALLED_TREE" "$TEST_TMP/prefix" || fail "cannot move $ORVANE_INSTALLED_TREE"
else
  cmake --install "$BUILD" --prefix "$TEST_TMP/prefix" >"$TEST_TMP/install.log" 2>&1 ||
    { cat "$TEST_TMP/install.log" >&2; fail "cmake --install failed"; }
fi
mv "$TEST_TMP/prefix" "$TEST_TMP/moved"
P=$TEST_TMP/moved

# Exactly these files: anything more is a test, a benchmark or a tool that leaked into the install.
# The library folder and the build type (in a file name of the CMake package) are the build's.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
libdir=$(cached CMAKE_INSTALL_LIBDIR)
config=$(cached CMAKE_BUILD_TYPE | tr '[:upper:]' '[:lower:]')
expected=$TEST_TMP/expected
{
  for library in text generation survey; do
    echo "$libdir/liborvane_$library.a"
    (cd "$SOURCE/$library/include" && find . -type f | sed 's|^\./|include/|')
  done
  for file in OrvaneConfig OrvaneConfigVersion OrvaneTargets "OrvaneTargets-${config:-noconfig}"; do
    echo "$libdir/cmake/Orvane/$file.cmake"
  done
  echo "$libdir/pkgconfig/orvane.pc"
  echo "share/doc/orvane/copyright"
  echo "share/doc/orvane/changelog.gz"
  echo "share/metainfo/org.example.orvane.metainfo.xml"
  for program in "${PROGRAMS[@]}"; do
    echo "bin/$program"
    echo "share/man/man6/$program.6.gz"
  done
  for map in sunmap earthcloudmap earthcloudmapmask earthmap jupitermap venusmap; do
    echo "share/orvane/Data/$map.bmp"
  done
  echo "share/applications/orvane.desktop"
  if [ "$(cached ORVANE_PYTHON)" = ON ]; then
    for file in __init__.py __init__.pyi py.typed $(cd "$BUILD/python/orvane" && ls _orvane*.so); do
      echo "lib/python3/dist-packages/orvane/$file"
    done
  fi
  for size in 16 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/orvane.png"
  done
} | sort >"$expected"
(cd "$P" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$TEST_TMP/found"
diff "$expected" "$TEST_TMP/found" >&2 || fail "the installed files differ from the expected ones"

desktop-file-validate "$P/share/applications/orvane.desktop" >&2 || fail "the desktop entry is invalid"
appstreamcli validate --no-net "$P/share/metainfo/org.example.orvane.metainfo.xml" >&2 ||
  fail "the AppStream metainfo is invalid"
grep -qxF '  <launchable type="desktop-id">orvane.desktop</launchable>' \
  "$P/share/metainfo/org.example.orvane.metainfo.xml" || fail "the metainfo does not name orvane.desktop"
gzip -dc "$P/share/doc/orvane/changelog.gz" | cmp -s - "$SOURCE/dist/changelog" ||
  fail "the installed changelog is not dist/changelog"
grep -qx "Exec=orvane" "$P/share/applications/orvane.desktop" || fail "the desktop entry runs no orvane"
for size in 16 24 32 48 64 128 256; do
  got=$(identify -format "%wx%h %[channels]" "$P/share/icons/hicolor/${size}x${size}/apps/orvane.png")
  [ "$got" = "${size}x${size} srgba" ] || fail "the ${size}x${size} icon is '$got'"
done

for program in "${PROGRAMS[@]}"; do
  page=$P/share/man/man6/$program.6.gz
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $program warns: $warnings"
  warnings=$(gzip -dc "$page" | groff -ww -man -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns on $program.6: $warnings"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^EXIT STATUS" || fail "$program.6 has no exit status"

  "$P/bin/$program" --help 2>/dev/null | grep -q -- "--version" || fail "$program --help does not mention --version"
  version=$("$P/bin/$program" --version) || fail "$program --version failed"
  [ "$version" = "$program $VERSION" ] || fail "$program --version printed '$version'"
done

# From a folder without images, through a symlink that lies outside the prefix. The folder holds
# an empty Data, which must not hide the installed images.
mkdir -p "$TEST_TMP/empty/Data" "$TEST_TMP/links"
ln -s "$P/bin/orvane" "$TEST_TMP/links/orvane"
cd "$TEST_TMP/empty" || fail "no empty folder"
"$P/bin/orvane-roll" 1 >"$TEST_TMP/roll" || fail "the moved orvane-roll failed"
"$BUILD/orvane-roll" 1 | cmp -s - "$TEST_TMP/roll" || fail "the moved orvane-roll prints otherwise"
if [ -x "$P/bin/orvane-catalogue" ]; then
  catalogue=$TEST_TMP/campaign.sqlite3
  "$P/bin/orvane-catalogue" add 1 --name "First" --catalogue "$catalogue" ||
    fail "the moved orvane-catalogue could not add"
  [ "$("$P/bin/orvane-catalogue" list --catalogue "$catalogue")" = \
    "$("$BUILD/orvane-catalogue" list --catalogue "$catalogue")" ] ||
    fail "the moved orvane-catalogue lists otherwise"
fi

# The Python module, imported from the prefix by the Python it was built for, rolls what the
# build's orvane-roll prints.
if [ "$(cached ORVANE_PYTHON)" = ON ]; then
  site=$P/lib/python3/dist-packages
  PYTHONPATH=$site "$(cached _Python3_EXECUTABLE)" -B -c '
import sys, orvane
assert orvane.__file__.startswith(sys.argv[1]), orvane.__file__
system = orvane.roll(1)
sys.stdout.write(system.trace() + system.report())' "$site" >"$TEST_TMP/python-roll" ||
    fail "the installed Python module could not roll"
  cmp -s "$TEST_TMP/roll" "$TEST_TMP/python-roll" || fail "the installed Python module rolls otherwise"
fi

start_x
ORVANE=$TEST_TMP/links/orvane
ORVANE_REPORT_FRAMES=1 start_viewer --windowed --no-vsync --key 1
win=$(find_window Orvane)
[ -n "$win" ] || fail "the moved viewer opened no window"
# Once it has drawn its settled picture and taken a key press, it is past every point that
# could complain; its frame reports are all it may have said.
frames_idle "$win"
[ -z "$(window_now ERROR)" ] || fail "the moved viewer reports an error"
grep -v "^orvane: frames drawn: " "$TEST_TMP/stderr" && fail "the moved viewer complained"
press "$win" Escape
wait_viewer 5
[ "$VIEWER_RC" = 0 ] || fail "the moved viewer exited with $VIEWER_RC"
cmp -s "$TEST_TMP/roll" "$TEST_TMP/stdout" || fail "the moved viewer printed another roll"

# A viewer copied away from its prefix names every folder it looked in.
mkdir "$TEST_TMP/lonely"
cp "$P/bin/orvane" "$TEST_TMP/lonely/orvane"
ORVANE=$TEST_TMP/lonely/orvane
start_viewer --windowed --no-vsync --key 1
BOX=$(find_window ERROR)
[ -n "$BOX" ] || fail "no error box for a viewer without images"
tried="Data has no sunmap.bmp; $TEST_TMP/lonely/Data is missing; $TEST_TMP/share/orvane/Data is missing"
grep -qxF "orvane: no images found: $tried" "$TEST_TMP/stderr" ||
  fail "the error does not list every folder tried"
press "$BOX" Return
wait_viewer 5
[ "$VIEWER_RC" = 1 ] || fail "a viewer without images exited with $VIEWER_RC, not 1"
echo "ok"
