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
# Every option is refused in the game's one form; no number ends in an abort.
refused() {  # NAME MESSAGE ARGS...
  local name=$1 message=$2
  shift 2
  run "$name" 2 solve "$@"
  err_is "$name" "bantovelle-editor: $message"$'\n'"Run with --help for more information."
}
refused "bad jobs" "--jobs: a thread count from 1 up, got 0" "$fixtures/one_object.json" --jobs 0
refused "too many jobs" "--jobs: a thread count from 1 up, got 100000 (the most is 1024)" \
  "$fixtures/one_object.json" --jobs 100000
refused "grid nan" "--grid: a placement spacing from 0.05 to 5 world units, got nan" 12 --grid nan
refused "grid inf" "--grid: a placement spacing from 0.05 to 5 world units, got inf" 12 --grid inf
refused "directions" "--directions: a number of directions from 1 to 3600, got 1e3" 12 --directions 1e3
refused "moments" "--moments: a number of passes from 1 to 100, got -1" 12 --moments -1
refused "huge level" "LEVEL: a level number from 1 up, got 99999999999 (the most is 2147483647)" \
  99999999999
refused "level zero" "LEVEL: a level number from 1 up, got 0" 0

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

# More threads than the system gives (here: an address-space limit): the search goes on with
# the threads it got. (A sanitizer's shadow memory does not start under such a limit; GCC links
# the sanitizers' runtimes as shared libraries, so it is their names that show in the binary.)
if ! grep -aq -e AddressSanitizer -e ThreadSanitizer -e libasan.so -e libtsan.so "$editor"; then
  program=(bash -c 'ulimit -v 3000000 && exec "$0" "$@"' "$editor")
  run "threads refused" 0 solve "$fixtures/one_object.json" --grid 1 --directions 8 --jobs 1024
  program=("$editor")
  grep -q '^level one_object: winning shot found' "$tmp/out" || fail "threads refused: $(cat "$tmp/err")"
fi

# A file name that is not UTF-8 still gives one JSON line.
cp "$fixtures/one_object.json" "$tmp/one"$'\xff'".json"
run "name not utf-8" 0 solve "$tmp/one"$'\xff'".json" "${coarse[@]}" --json \
  --replays "$tmp/odd-names"
grep -q '"found":true' "$tmp/out" || fail "name not utf-8: $(cat "$tmp/out")"
iconv -f UTF-8 -t UTF-8 "$tmp/out" >/dev/null || fail "name not utf-8: the line is not UTF-8"
run "tolerance, name not utf-8" 0 tolerance "$tmp/one"$'\xff'".json" --replays "$tmp/odd-names" \
  --json --repeats 2 --jobs 2
iconv -f UTF-8 -t UTF-8 "$tmp/out" >/dev/null || fail "tolerance, name not utf-8: not UTF-8"

run "missing file" 1 solve "$tmp/nothing.json"
grep -q 'nothing.json' "$tmp/err" || fail "missing file not named: $(cat "$tmp/err")"

# tolerance: the stored shot of a level against a finger's noise, and the floor.
run "tolerance" 0 solve "$fixtures/one_object.json" "${coarse[@]}" --json --replays "$tmp/tol"
grep -q '"tolerance":[01]' "$tmp/out" || fail "solve --json has no tolerance: $(cat "$tmp/out")"
run "tolerance of a stored shot" 0 tolerance "$fixtures/one_object.json" --replays "$tmp/tol" --floor 50
grep -q '^level one_object: tolerance [0-9.]*% of 40 noisy repeats (floor 50%)' "$tmp/out" ||
  fail "tolerance: $(cat "$tmp/out")"
# A shot that grazes the object's edge wins unperturbed but seldom under noise.
printf '300 down 0.6 -2\n301 move 0.6 -1\n302 up 0.6 -1\n' >"$tmp/tol/one_object.replay"
run "below the floor" 1 tolerance "$fixtures/one_object.json" --replays "$tmp/tol" --floor 80 --json
grep -q '"completes":true' "$tmp/out" && grep -q '"meetsFloor":false' "$tmp/out" ||
  fail "below the floor: $(cat "$tmp/out")"
run "no stored shot" 1 tolerance "$fixtures/out_of_reach.json" --replays "$tmp/tol"
grep -q 'out_of_reach.replay' "$tmp/err" || fail "no stored shot not named: $(cat "$tmp/err")"
run "bad floor" 2 tolerance 1 --floor 120

finish "editor solve: all good"
