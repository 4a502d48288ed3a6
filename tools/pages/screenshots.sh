#!/usr/bin/env bash
# Makes the README's pictures of orvane-roll's pages: a system sheet, the top of a census and the
# map of an 8x10 sector, as headless Chromium shows them. Needs chromium (Debian package
# `chromium`).
#   tools/pages/screenshots.sh [BUILD_DIR]    # default: build; writes doc/sheet.png,
#                                             # doc/census.png, doc/sector.png
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
roll="$build/orvane-roll"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$roll" -f html 1765500179 > "$work/sheet.html"
"$roll" --census -f html --count 1000000 > "$work/census.html"
"$roll" --sector 480 --min-slots 5 -f html > "$work/sector.html"

shoot() {  # page, picture, width, height
  chromium --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
    --force-device-scale-factor=1 --user-data-dir="$work/profile" --window-size="$3,$4" \
    --screenshot="$2" "file://$1" 2>"$work/chromium.err" ||
    { cat "$work/chromium.err" >&2; exit 1; }
}
shoot "$work/sheet.html" doc/sheet.png 820 720
shoot "$work/census.html" doc/census.png 820 900
shoot "$work/sector.html" doc/sector.png 820 1000
echo "wrote doc/sheet.png, doc/census.png and doc/sector.png"
