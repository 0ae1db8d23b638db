#!/usr/bin/env bash
# `bantovelle-editor solve`: its report, its replays as the game plays them, heat maps, and its
# exit status.
# Usage: editor_solve.sh BIN_DIR
set -uo pipefail

bin_dir="${1:?usage: editor_solve.sh BIN_DIR}"
editor="$(cd "$bin_dir" && pwd)/bantovelle-editor"
game="$(cd "$bin_dir" && pwd)/bantovelle"
fixtures=tests/fixtures/solver
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
run() {
  local name="$1" expected="$2"
  shift 2
  "$editor" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [[ $status -eq $expected ]] || fail "$name: exit status $status, expected $expected ($(cat "$work/err"))"
}
coarse=(--grid 1 --directions 8 --jobs 2)

run "no level" 2 solve
run "bad jobs" 2 solve "$fixtures/one_object.json" --jobs 0

run "one object" 0 solve "$fixtures/one_object.json" "${coarse[@]}" --replays "$work/replays" \
  --heatmap "$work/one.png"
grep -q '^level one_object: winning shot found' "$work/out" || fail "one object: $(cat "$work/out")"
[[ -s "$work/err" ]] && fail "one object: stderr not empty (no progress bar off a terminal): $(cat "$work/err")"
[[ -s "$work/one.png" ]] || fail "one object: no heat map"
"$game" --headless --prefs memory --level-file "$fixtures/one_object.json" \
  --replay "$work/replays/one_object.replay" >"$work/log"
grep -q '"event":"judged","percent":0,"outcome":"completed"' "$work/log" ||
  fail "the stored replay does not complete the level: $(grep judged "$work/log")"

run "not won" 1 solve "$fixtures/out_of_reach.json" "$fixtures/one_object.json" "${coarse[@]}" \
  --json --replays "$work/replays2"
[[ "$(wc -l <"$work/out")" -eq 2 ]] || fail "json: one line a level: $(cat "$work/out")"
head -1 "$work/out" | grep -q '"found":false,"bestPercent":50' || fail "json: $(head -1 "$work/out")"
tail -1 "$work/out" | grep -q '"found":true' || fail "json: $(tail -1 "$work/out")"
[[ -e "$work/replays2/out_of_reach.replay" ]] && fail "a replay written for a level not won"
run "not won, text" 1 solve "$fixtures/out_of_reach.json" "${coarse[@]}"
grep -q 'No winning shot found' "$work/out" || fail "text: $(cat "$work/out")"
grep -qi 'unsolvable' "$work/out" && fail "text says unsolvable"

run "missing file" 1 solve "$work/nothing.json"
grep -q 'nothing.json' "$work/err" || fail "missing file not named: $(cat "$work/err")"

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "editor solve: all good"
