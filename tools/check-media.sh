#!/usr/bin/env bash
# Regenerates every media file into a scratch folder and compares it byte for byte with the
# committed one, then runs the media checks and the generators' own tests (the chart's hot-spot
# check and the vowel measurements among them). Fails when any of them fails.
# Needs the packages of `tools/install-deps.sh media`.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=/usr/bin/python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

$PY tools/clips/make_clips.py --out "$out/clips" >/dev/null
$PY tools/cards/make_cards.py --out "$out/cards" >/dev/null
$PY tools/pictures/make_chart.py --out "$out/chart.gif" >/dev/null
$PY tools/pictures/make_about.py --out-dir "$out" >/dev/null
$PY tools/pictures/make_icon.py --out-dir "$out/icon" >/dev/null
$PY tools/gbk/make_gbk_table.py --out "$out/gbk_table.inc"

status=0
compare() {  # compare <generated> <committed>
  if ! diff -rq "$1" "$2" >/dev/null; then
    echo "check-media: $2 differs from what its generator makes now:" >&2
    diff -rq "$1" "$2" >&2 || true
    status=1
  fi
}
compare "$out/clips" assets/clips
compare "$out/cards" assets/cards
compare "$out/chart.gif" assets/chart.gif
compare "$out/logo.gif" assets/logo.gif
compare "$out/author.gif" assets/author.gif
compare "$out/icon" assets/icon
compare "$out/gbk_table.inc" src/formats/gbk_table.inc
if [ $status = 0 ]; then echo "check-media: every media file is what its generator makes"; fi

# The checks and the generators' tests run even when a file differs: what they say helps to find
# out why.
check() { "$@" || { echo "check-media: failed: $*" >&2; status=1; }; }
check $PY tools/clips/check_clips.py
check $PY tools/clips/vowels.py
check $PY tools/clips/test_clips.py
check $PY tools/clips/test_vowels.py
check $PY -m unittest discover -s tools/cards -p 'test_*.py'
check $PY tools/pictures/test_pictures.py
exit $status
