#!/usr/bin/env bash
# The README's "Keeping a campaign" example, taken from README.md as it stands and run as a
# newcomer pastes it: a fresh home folder, no catalogue, the programs on PATH. Every line must
# work, and what the README shows it printing must be among what it prints.
# Arguments: the source folder, then the folders of orvane-roll, orvane-catalogue and
# orvane-render.
set -uo pipefail
root=$1
shift
section=$(awk '/^## Keeping a campaign/{on=1; next} /^## /{on=0} on' "$root/README.md")
# The first ```sh block of the section, and the plain ``` block after it (what it prints).
example=$(awk '/^```sh$/{on=1; next} /^```$/{if (on) exit} on' <<<"$section")
shown=$(awk '/^```sh$/{past=1} past && /^```$/{n++; next} n==2 {print} n==3 {exit}' <<<"$section")
[[ -n $example ]] || { echo "FAIL: no sh block in the README's 'Keeping a campaign'"; exit 1; }
[[ -n $shown ]] || { echo "FAIL: no output block after the example"; exit 1; }

source "$(dirname "$0")/../support/lib.sh"
home=$TEST_TMP/home
mkdir "$home"
path=
for folder in "$@"; do path+=$(cd "$folder" && pwd):; done
path+=/usr/bin:/bin

# A fresh account: its own home, nothing of Orvane's in the environment, standing in its home.
run() {
  (cd "$home" && env -i HOME="$home" PATH="$path" LANG=C.UTF-8 bash -c "$1")
}
if ! run "set -e -o pipefail; $example" >"$home/.out" 2>"$home/.err"; then
  fail_later "the example stopped with an error:"
  cat "$home/.err"
fi
[[ ! -s $home/.err ]] || fail_later "the example printed on stderr: $(head -c 500 "$home/.err")"

catalogue=$home/campaigns/rim.sqlite3
[[ -f $catalogue ]] || fail_later "no catalogue at ~/campaigns/rim.sqlite3"
listed=$(run "ORVANE_CATALOGUE=$catalogue orvane-catalogue list --tag candidates")
while IFS= read -r line; do
  grep -qxF "$line" <<<"$listed" || fail_later "the README shows '$line', which the list does not print"
done <<<"$shown"
# The notes as the pages escape them.
secret=$(sed "s/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g; s/\"/\&quot;/g; s/'/\&#39;/g" \
  "$home/kepler-secrets.txt")
grep -qF "$secret" "$home/gm.html" || fail_later "the game master's copy lacks the notes"
if grep -qF "$secret" "$home/atlas.html"; then fail_later "the players' atlas shows the notes"; fi
pictures=$(find "$home" -maxdepth 1 -name 'orvane-*.png' | wc -l)
entries=$(grep -c . <<<"$(run "ORVANE_CATALOGUE=$catalogue orvane-catalogue list")")
[[ $pictures == "$entries" && $entries -gt 0 ]] ||
  fail_later "$pictures pictures for $entries catalogued systems"

exit_if_failed
echo "the README's campaign example runs as pasted from a fresh home"
