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
source "$SOURCE/tests/e2e/lib.sh"

P=$E2E_TMP/prefix
cmake --install "$BUILD" --prefix "$P" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; fail "cmake --install failed"; }
cp -r "$SOURCE/examples" "$E2E_TMP/src"

case $MODE in
  cmake)
    cmake -S "$E2E_TMP/src" -B "$E2E_TMP/build" -DCMAKE_PREFIX_PATH="$P" >"$E2E_TMP/build.log" 2>&1 &&
      cmake --build "$E2E_TMP/build" >>"$E2E_TMP/build.log" 2>&1 ||
      { cat "$E2E_TMP/build.log" >&2; fail "the example does not build with find_package(Orvane)"; }
    # The package came from the prefix, not from an Orvane installed elsewhere on this machine.
    found=$(sed -n 's/^Orvane_DIR:PATH=//p' "$E2E_TMP/build/CMakeCache.txt")
    case $found in
      "$P"/*) ;;
      *) fail "find_package(Orvane) found '$found', not the package in $P" ;;
    esac
    example=$E2E_TMP/build/orvane-example
    ;;
  pkg-config)
    pcdir=$(dirname "$(find "$P" -name orvane.pc)")
    [ -d "$pcdir" ] || fail "no orvane.pc in the prefix"
    flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs orvane) || fail "pkg-config orvane failed"
    example=$E2E_TMP/orvane-example
    # shellcheck disable=SC2086
    c++ -std=c++17 -Wall -Wextra -Werror "$E2E_TMP/src/roll_and_find.cpp" $flags -o "$example" \
      2>"$E2E_TMP/build.log" ||
      { cat "$E2E_TMP/build.log" >&2; fail "the example does not build with: $flags"; }
    ;;
  readme)
    pcdir=$(dirname "$(find "$P" -name orvane.pc)")
    [ -d "$pcdir" ] || fail "no orvane.pc in the prefix"
    flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs orvane) || fail "pkg-config orvane failed"
    mkdir "$E2E_TMP/readme"
    awk -v dir="$E2E_TMP/readme" '/^```cpp$/ { n++; inside = 1; next }
      /^```$/ { inside = 0 }
      inside { print > (dir "/example" n ".cpp") }' "$SOURCE/README.md"
    built=0
    for source in "$E2E_TMP"/readme/example*.cpp; do
      [ -e "$source" ] || break
      # shellcheck disable=SC2086
      c++ -std=c++17 -Wall -Wextra -Werror "$source" $flags -o "${source%.cpp}" \
        2>"$E2E_TMP/build.log" ||
        { cat "$source" "$E2E_TMP/build.log" >&2; fail "the README's $(basename "$source") does not build"; }
      "${source%.cpp}" >"${source%.cpp}.out" || fail "the README's $(basename "$source") exited with $?"
      built=$((built + 1))
    done
    [ "$built" -gt 0 ] || fail "no \`\`\`cpp block in the README"
    # The first one ends as its comment says, with what orvane-roll -f json prints.
    [ "$(tail -n 1 "$E2E_TMP/readme/example1.out")" = "$("$ROLL" --format json "$KEY")" ] ||
      fail "the README's first example does not end with the JSON of orvane-roll -f json $KEY"
    echo "ok: $built C++ examples of the README build and run"
    exit 0
    ;;
  *) fail "unknown mode '$MODE'" ;;
esac

"$example" "$KEY" >"$E2E_TMP/got" || fail "the example exited with $?"

"$ROLL" "$KEY" >"$E2E_TMP/roll" || fail "orvane-roll $KEY failed"
first=$(grep -n -m1 -x ' \*\*Star Info Dump\*\*' "$E2E_TMP/roll" | cut -d: -f1)
[ -n "$first" ] || fail "orvane-roll $KEY printed no report"
{
  # The report opens with the empty line before its first heading.
  tail -n +"$((first - 1))" "$E2E_TMP/roll"
  "$ROLL" --format json "$KEY"
  "$ROLL" --find --earthlike
} >"$E2E_TMP/expected" || fail "orvane-roll failed"
if ! cmp -s "$E2E_TMP/expected" "$E2E_TMP/got"; then
  diff "$E2E_TMP/expected" "$E2E_TMP/got" | head -20 >&2
  fail "the example prints otherwise than orvane-roll"
fi
echo "ok"
