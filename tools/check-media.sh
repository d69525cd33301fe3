#!/usr/bin/env bash
# Regenerates every media file (the pictures also at twice their size, under assets/2x) into a
# scratch folder and compares it byte for byte with the committed one, then runs the media checks and the generators' own tests (the chart's hot-spot
# check and the vowel measurements among them). Fails when any of them fails.
# Needs the packages of `tools/install-deps.sh media`.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=/usr/bin/python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

$PY -m tools.clips.make_clips --out "$out/clips" >/dev/null
$PY -m tools.cards.make_cards --out "$out/cards" --out-2x "$out/2x/cards" >/dev/null
$PY -m tools.pictures.make_chart --out "$out/chart.gif" --out-2x "$out/2x/chart.gif" >/dev/null
$PY -m tools.pictures.make_about --out-dir "$out" >/dev/null
$PY -m tools.pictures.make_icon --out-dir "$out/icon" >/dev/null
$PY -m tools.gbk.make_gbk_table --out "$out/gbk_table.inc"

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
compare "$out/2x" assets/2x
compare "$out/icon" assets/icon
compare "$out/gbk_table.inc" src/formats/gbk_table.inc
if [ $status = 0 ]; then echo "check-media: every media file is what its generator makes"; fi

# The checks and the generators' tests run even when a file differs: what they say helps to find
# out why.
check() { "$@" || { echo "check-media: failed: $*" >&2; status=1; }; }
check $PY -m tools.clips.check_clips
check $PY -m tools.clips.vowels
check $PY -m tools.clips.fricatives
check $PY -m unittest discover -s tools -t .
exit $status
