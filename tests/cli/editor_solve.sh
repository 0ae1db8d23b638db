#!/usr/bin/env bash
# `bantovelle-editor solve`: its report, its replays as the game plays them, heat maps, and its
# exit status.
# Usage: editor_solve.sh BIN_DIR
set -uo pipefail

bin_dir="${1:?usage: editor_solve.sh BIN_DIR}"
editor="$(cd "$bin_dir" && pwd)/bantovelle-editor"
game="$(cd "$bin_dir" && pwd)/bantovelle"
fixtures=tests/fixtures/solver
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
program=("$editor")
coarse=(--grid 1 --directions 8 --jobs 2)

run "no level" 2 solve
run "bad jobs" 2 solve "$fixtures/one_object.json" --jobs 0

run "one object" 0 solve "$fixtures/one_object.json" "${coarse[@]}" --replays "$tmp/replays" \
  --heatmap "$tmp/one.png"
grep -q '^level one_object: winning shot found' "$tmp/out" || fail "one object: $(cat "$tmp/out")"
[[ -s "$tmp/err" ]] && fail "one object: stderr not empty (no progress bar off a terminal): $(cat "$tmp/err")"
[[ -s "$tmp/one.png" ]] || fail "one object: no heat map"
"$game" --headless --prefs memory --level-file "$fixtures/one_object.json" \
  --replay "$tmp/replays/one_object.replay" >"$tmp/log"
grep -q '"event":"judged","percent":0,"outcome":"completed"' "$tmp/log" ||
  fail "the stored replay does not complete the level: $(grep judged "$tmp/log")"

run "not won" 1 solve "$fixtures/out_of_reach.json" "$fixtures/one_object.json" "${coarse[@]}" \
  --json --replays "$tmp/replays2"
[[ "$(wc -l <"$tmp/out")" -eq 2 ]] || fail "json: one line a level: $(cat "$tmp/out")"
head -1 "$tmp/out" | grep -q '"found":false,"bestPercent":50' || fail "json: $(head -1 "$tmp/out")"
tail -1 "$tmp/out" | grep -q '"found":true' || fail "json: $(tail -1 "$tmp/out")"
[[ -e "$tmp/replays2/out_of_reach.replay" ]] && fail "a replay written for a level not won"
run "not won, text" 1 solve "$fixtures/out_of_reach.json" "${coarse[@]}"
grep -q 'No winning shot found' "$tmp/out" || fail "text: $(cat "$tmp/out")"
grep -qi 'unsolvable' "$tmp/out" && fail "text says unsolvable"

run "missing file" 1 solve "$tmp/nothing.json"
grep -q 'nothing.json' "$tmp/err" || fail "missing file not named: $(cat "$tmp/err")"

finish "editor solve: all good"
