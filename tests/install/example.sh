#!/usr/bin/env bash
# Builds examples/ as someone else's program would be built: copied out of the source tree, against
# a fresh `cmake --install` prefix, with find_package(Orvane CONFIG) or with pkg-config. Then checks
# that it prints byte for byte what orvane-roll prints: the report of `orvane-roll KEY` (which comes
# after its trace), the JSON of `orvane-roll --format json KEY`, and `orvane-roll --find --earthlike`.
# In readme mode it builds each ```cpp block of the README as it stands, with pkg-config, and runs
# it: an example that no longer compiles against the installed library fails here first.
#   example.sh cmake|pkg-config|readme BUILD_DIR ORVANE_ROLL
MODE=$1 BUILD=$2 ROLL=$3
KEY=1765500179
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
source "$SOURCE/tests/support/lib.sh"

P=$TEST_TMP/prefix
cmake --install "$BUILD" --prefix "$P" >"$TEST_TMP/install.log" 2>&1 ||
  { cat "$TEST_TMP/install.log" >&2; fail "cmake --install failed"; }
cp -r "$SOURCE/examples" "$TEST_TMP/src"

case $MODE in
  cmake)
    cmake -S "$TEST_TMP/src" -B "$TEST_TMP/build" -DCMAKE_PREFIX_PATH="$P" >"$TEST_TMP/build.log" 2>&1 &&
      cmake --build "$TEST_TMP/build" >>"$TEST_TMP/build.log" 2>&1 ||
      { cat "$TEST_TMP/build.log" >&2; fail "the example does not build with find_package(Orvane)"; }
    # The package came from the prefix, not from an Orvane installed elsewhere on this machine.
    found=$(sed -n 's/^Orvane_DIR:PATH=//p' "$TEST_TMP/build/CMakeCache.txt")
    case $found in
      "$P"/*) ;;
      *) fail "find_package(Orvane) found '$found', not the package in $P" ;;
    esac
    example=$TEST_TMP/build/orvane-example
    ;;
  pkg-config)
    pcdir=$(dirname "$(find "$P" -name orvane.pc)")
    [ -d "$pcdir" ] || fail "no orvane.pc in the prefix"
    flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs orvane) || fail "pkg-config orvane failed"
    example=$TEST_TMP/orvane-example
    # shellcheck disable=SC2086
    c++ -std=c++17 -Wall -Wextra -Werror "$TEST_TMP/src/roll_and_find.cpp" $flags -o "$example" \
      2>"$TEST_TMP/build.log" ||
      { cat "$TEST_TMP/build.log" >&2; fail "the example does not build with: $flags"; }
    ;;
  readme)
    pcdir=$(dirname "$(find "$P" -name orvane.pc)")
    [ -d "$pcdir" ] || fail "no orvane.pc in the prefix"
    flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs orvane) || fail "pkg-config orvane failed"
    mkdir "$TEST_TMP/readme"
    awk -v dir="$TEST_TMP/readme" '/^```cpp$/ { n++; inside = 1; next }
      /^```$/ { inside = 0 }
      inside { print > (dir "/example" n ".cpp") }' "$SOURCE/README.md"
    built=0
    for source in "$TEST_TMP"/readme/example*.cpp; do
      [ -e "$source" ] || break
      # shellcheck disable=SC2086
      c++ -std=c++17 -Wall -Wextra -Werror "$source" $flags -o "${source%.cpp}" \
        2>"$TEST_TMP/build.log" ||
        { cat "$source" "$TEST_TMP/build.log" >&2; fail "the README's $(basename "$source") does not build"; }
      "${source%.cpp}" >"${source%.cpp}.out" || fail "the README's $(basename "$source") exited with $?"
      built=$((built + 1))
    done
    [ "$built" -gt 0 ] || fail "no \`\`\`cpp block in the README"
    # The first one ends as its comment says, with what orvane-roll -f json prints.
    [ "$(tail -n 1 "$TEST_TMP/readme/example1.out")" = "$("$ROLL" --format json "$KEY")" ] ||
      fail "the README's first example does not end with the JSON of orvane-roll -f json $KEY"
    echo "ok: $built C++ examples of the README build and run"
    exit 0
    ;;
  *) fail "unknown mode '$MODE'" ;;
esac

"$example" "$KEY" >"$TEST_TMP/got" || fail "the example exited with $?"

"$ROLL" "$KEY" >"$TEST_TMP/roll" || fail "orvane-roll $KEY failed"
first=$(grep -n -m1 -x ' \*\*Star Info Dump\*\*' "$TEST_TMP/roll" | cut -d: -f1)
[ -n "$first" ] || fail "orvane-roll $KEY printed no report"
{
  # The report opens with the empty line before its first heading.
  tail -n +"$((first - 1))" "$TEST_TMP/roll"
  "$ROLL" --format json "$KEY"
  "$ROLL" --find --earthlike
} >"$TEST_TMP/expected" || fail "orvane-roll failed"
if ! cmp -s "$TEST_TMP/expected" "$TEST_TMP/got"; then
  diff "$TEST_TMP/expected" "$TEST_TMP/got" | head -20 >&2
  fail "the example prints otherwise than orvane-roll"
fi
echo "ok"
