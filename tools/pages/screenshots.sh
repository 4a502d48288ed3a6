#!/usr/bin/env bash
# Makes the README's pictures of orvane-roll's pages: a system sheet, the top of a census and the
# map of an 8x10 sector with a few systems named in a catalogue of its own, as headless Chromium
# shows them. Needs chromium (Debian package `chromium`).
#   tools/pages/screenshots.sh [BUILD_DIR]    # default: build; writes doc/sheet.png,
#                                             # doc/census.png, doc/sector.png
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
roll="$build/orvane-roll"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$roll" -f html --no-catalogue 1765500179 > "$work/sheet.html"
"$roll" --census -f html --count 1000000 > "$work/census.html"
# Never the user's own catalogue.
export ORVANE_CATALOGUE="$work/campaign.sqlite3"
"$build/orvane-catalogue" add 481 --name "Kepler's Rest" >/dev/null
"$build/orvane-catalogue" add 512 --name "Aldebaran Station Twelve" >/dev/null
"$build/orvane-catalogue" add 534 --name "Sanctuary of the Nine Winds" >/dev/null
"$build/orvane-catalogue" add 523 --name "Ix" >/dev/null
"$build/orvane-catalogue" add 535 --name "Haven of the Long Night" >/dev/null
"$roll" --sector 480 --min-slots 5 -f html --no-sheets > "$work/sector.html"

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
