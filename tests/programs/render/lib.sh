# Shared by the orvane-render scripts: a scratch folder that is the working directory, no
# display, and the helpers each script uses. RENDER must be set before sourcing.
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
unset DISPLAY WAYLAND_DISPLAY
cd "$TMP" || exit 1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs orvane-render with the given arguments; sets RC, and OUT and ERR to its two streams.
run() {
  RC=0
  "$RENDER" "$@" >"$TMP/out" 2>"$TMP/err" || RC=$?
  OUT=$(cat "$TMP/out")
  ERR=$(cat "$TMP/err")
}

# Two pictures with no pixel apart.
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
