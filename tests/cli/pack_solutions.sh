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
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

count=$(ls "$levels"/*.json | wc -l)
[[ $count -ge 60 ]] || fail "only $count levels ship"
[[ "$("$editor" count)" == "$count" ]] || fail "the editor counts $("$editor" count) levels, the folder holds $count"
# One level: its stored shot played by the game; a line on stdout when it fails.
prove() {
  local n=$1
  [[ -f "$levels/$n.json" ]] || { echo "level $n is missing (a gap in the numbering)"; return; }
  [[ -f "$solutions/$n.replay" ]] || { echo "level $n has no stored winning shot"; return; }
  local log
  log=$("$game" --headless --prefs memory --level "$n" --replay "$solutions/$n.replay" 2>&1)
  grep -q '"event":"judged","percent":[0-9]*,"outcome":"completed"' <<<"$log" ||
    echo "level $n: its stored shot does not complete it: $(grep -E '"(judged|level_failed)"' <<<"$log" | head -3 | tr '\n' ' ')"
}
export -f prove
export game levels solutions
# The levels on every core, each run a process of its own.
while read -r line; do
  fail "$line"
done < <(seq 1 "$count" | xargs -P "$(nproc)" -I{} bash -c 'prove {}')

finish "pack solutions: $count levels, each completed by its stored shot"
