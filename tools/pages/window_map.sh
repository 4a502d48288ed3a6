#!/usr/bin/env bash
# Makes the README's picture of the viewer's sector map (Tab): the 8x10 sector of the page's map
# picture, with the same systems named and the same filter, drawn by orvane-render --map, which
# draws the window's map pixel for pixel (tests/e2e/sector_map.sh holds it to that).
#   tools/pages/window_map.sh [BUILD_DIR]     # default: build; writes doc/window-map.png
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

catalogue="$work/campaign.sqlite3"
"$build/orvane-catalogue" --catalogue "$catalogue" add 481 --name "Kepler's Rest" >/dev/null
"$build/orvane-catalogue" --catalogue "$catalogue" add 512 --name "Aldebaran Station Twelve" >/dev/null
"$build/orvane-catalogue" --catalogue "$catalogue" add 534 --name "Sanctuary of the Nine Winds" >/dev/null
"$build/orvane-catalogue" --catalogue "$catalogue" add 523 --name "Ix" >/dev/null
"$build/orvane-catalogue" --catalogue "$catalogue" add 535 --name "Haven of the Long Night" >/dev/null
# Large enough for the slot counts and world marks: hexes of 100 pixels and more.
"$build/orvane-render" --sector 480 --min-slots 5 --map --catalogue "$catalogue" \
  --size 1024x960 -o doc/window-map.png
echo "wrote doc/window-map.png"
