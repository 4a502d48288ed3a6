#!/usr/bin/env bash
# Builds each layer probe (probes.txt: target, header, sees|blind) and checks the verdict.
set -uo pipefail
build=$1 probes=$2
status=0
while read -r target header expect; do
  out=$(cmake --build "$build" --target "$target" 2>&1)
  rc=$?
  case $expect in
    sees)
      if [[ $rc != 0 ]]; then
        echo "FAIL: $target should see $header, but did not build:"; echo "$out"; status=1
      fi ;;
    blind)
      if [[ $rc == 0 ]]; then
        echo "FAIL: $target built with $header: a layer is crossed"; status=1
      elif ! grep -qF "$header: No such file or directory" <<<"$out"; then
        echo "FAIL: $target failed for another reason than not finding $header:"; echo "$out"
        status=1
      fi ;;
  esac
done <"$probes"
[[ $status == 0 ]] && echo "every library sees exactly its own headers and those of what it links"
exit $status
