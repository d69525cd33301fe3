#!/usr/bin/env bash
# Checks that a built program does not depend on when or where it was built:
#   1. linked again from the same objects (a second later), it comes out byte for byte the same;
#   2. neither it nor the files given after it hold the path of the source or build folder.
#   tools/check-reproducible.sh PRESET PROGRAM [FILE|PACKAGE.deb ...]
# PRESET is the build preset that made PROGRAM (it is linked again with it); a .deb is unpacked
# and every file in it is looked at. Run from the source tree, after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 PRESET PROGRAM [FILE|PACKAGE.deb ...]" >&2; exit 2; }
preset=$1
program=$2
shift 2

# The same objects linked again. The link is at least one second after the first (so that a link
# time written into the file would differ); only the program is made again.
first=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$first" "$scratch"' EXIT
cp "$program" "$first"
linked=$(stat -c %Y "$program")
while [ "$(date +%s)" -le "$linked" ]; do sleep 0.1; done
rm "$program"
cmake --build --preset "$preset" --target "$(basename "$program" .exe)" >/dev/null
if ! cmp -s "$first" "$program"; then
  echo "$program: two links of the same objects differ:" >&2
  cmp -l "$first" "$program" | head -n 8 >&2 || true
  exit 1
fi
echo "$program: linked again, the same $(stat -c %s "$program") bytes"

# No folder of this build in the program or the files given (a .deb: every file it installs).
files=("$program")
for f in "$@"; do
  [ -f "$f" ] || { echo "$f: no such file" >&2; exit 1; }
  if [[ "$f" == *.deb ]]; then
    dir="$scratch/$(basename "$f" .deb)"
    dpkg-deb -x "$f" "$dir"
    while IFS= read -r -d '' packed; do files+=("$packed"); done < <(find "$dir" -type f -print0)
  else
    files+=("$f")
  fi
done
folders=()
for folder in "$(pwd -P)" "$PWD" "$(cd "$(dirname "$program")" && pwd -P)"; do
  [[ " ${folders[*]} " == *" $folder "* ]] || folders+=("$folder")
done
found=0
for f in "${files[@]}"; do
  for folder in "${folders[@]}"; do
    if grep -a -q -F -- "$folder" "$f"; then
      echo "${f#"$scratch"/}: holds the path $folder" >&2
      found=1
    fi
  done
done
[ "$found" = 0 ] || exit 1
echo "no path of the source or build folder in ${#files[@]} file(s)"
