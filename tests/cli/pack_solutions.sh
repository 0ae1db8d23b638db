#!/usr/bin/env bash
# The level pack is proven: every shipped level has a stored winning shot beside it
# (Assets/_Bantovelle/Solutions/N.replay), and the game plays each one to a completed level.
# The solutions folder is no level folder: the editor still counts the levels alone.
# Usage: pack_solutions.sh BIN_DIR
set -uo pipefail

bin_dir="${1:?usage: pack_solutions.sh BIN_DIR}"
game="$(cd "$bin_dir" && pwd)/bantovelle"
editor="$(cd "$bin_dir" && pwd)/bantovelle-editor"
levels=Assets/_Bantovelle/Resources/Levels
solutions=Assets/_Bantovelle/Solutions
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

count=$(ls "$levels"/*.json | wc -l)
[[ $count -ge 60 ]] || fail "only $count levels ship"
[[ "$("$editor" count)" == "$count" ]] || fail "the editor counts $("$editor" count) levels, the folder holds $count"
for n in $(seq 1 "$count"); do
  [[ -f "$levels/$n.json" ]] || { fail "level $n is missing (a gap in the numbering)"; continue; }
  [[ -f "$solutions/$n.replay" ]] || { fail "level $n has no stored winning shot"; continue; }
  log=$("$game" --headless --prefs memory --level "$n" --replay "$solutions/$n.replay" 2>&1)
  grep -q '"event":"judged","percent":[0-9]*,"outcome":"completed"' <<<"$log" ||
    fail "level $n: its stored shot does not complete it: $(grep -E '"(judged|level_failed)"' <<<"$log" | head -3)"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "pack solutions: $count levels, each completed by its stored shot"
