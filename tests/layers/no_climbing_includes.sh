#!/usr/bin/env bash
# Refuses every #include that climbs with `../` in the C and C++ sources below a folder (the
# source tree, or a fixture that must be refused): such a path reaches headers whatever the layers
# allow. Usage: no_climbing_includes.sh FOLDER [FOLDER_TO_LEAVE_OUT]
set -uo pipefail
root=$1 leave_out=${2:-}
climbs=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
           '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' "$root" \
           --exclude-dir=.git --exclude-dir='build*')
[[ -n $leave_out ]] && climbs=$(grep -vF "$leave_out/" <<<"$climbs")
if [[ -n $climbs ]]; then
  while IFS= read -r line; do
    echo "${line#"$root"/}: this include climbs out of its folder; include the header by its name under the include folder of a library that is linked"
  done <<<"$climbs"
  exit 1
fi
echo "no include climbs out of its folder"
