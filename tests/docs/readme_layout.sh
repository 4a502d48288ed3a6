#!/usr/bin/env bash
# The README's layout section must name every folder that holds a library or a program, and
# name no folder that is gone: a newcomer reads the tree from it.
set -euo pipefail
root=$1
section=$(awk '/^## How the code is laid out/{on=1; next} /^## /{on=0} on' "$root/README.md")
[[ -n $section ]] || { echo "FAIL: no 'How the code is laid out' section in README.md"; exit 1; }

status=0
# Every built folder at the top, and every program under programs/.
for dir in $(cd "$root" && ls -d */ programs/*/ | sed 's|/$||'); do
  [[ -f $root/$dir/CMakeLists.txt ]] || continue
  if ! grep -qF "\`$dir/" <<<"$section"; then
    echo "FAIL: README's layout section does not name $dir/"
    status=1
  fi
done
# Every folder it names exists.
for named in $(grep -oE '`[a-z][a-z0-9_/-]*/`' <<<"$section" | tr -d '`' | sort -u); do
  if [[ ! -d $root/$named ]]; then
    echo "FAIL: README's layout section names $named, which does not exist"
    status=1
  fi
done
[[ $status == 0 ]] && echo "README's layout section names every folder"
exit $status
