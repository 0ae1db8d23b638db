#!/usr/bin/env bash
# The level pack is fair and clean, and its docs are true: every level is free of layout
# warnings; each stored shot still completes its level under a finger's noise often enough
# (80% of the noisy repeats on levels 1-10, 50% on the rest); and docs/levels.md and
# docs/difficulty.png are what the figures of the shipped levels and shots give.
# Usage: pack_fairness.sh BIN_DIR
set -uo pipefail

bin_dir="${1:?usage: pack_fairness.sh BIN_DIR}"
editor="$(cd "$bin_dir" && pwd)/bantovelle-editor"
levels=Assets/_Bantovelle/Resources/Levels
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

count=$(ls "$levels"/*.json | wc -l)
"$editor" check --warnings $(seq -f "$levels/%g.json" 1 "$count") >"$tmp/warnings" 2>&1 ||
  fail "layout warnings in the pack:" "$(cat "$tmp/warnings")"

# Two floors: the first chapter is where a player learns to aim.
"$editor" tolerance $(seq 1 10) --floor 80 --json >"$tmp/tolerance" 2>"$tmp/err" ||
  fail "below the floor of 80%:" "$(grep -v '"meetsFloor":true' "$tmp/tolerance")" "$(cat "$tmp/err")"
"$editor" tolerance $(seq 11 "$count") --floor 50 --json >>"$tmp/tolerance" 2>"$tmp/err" ||
  fail "below the floor of 50%:" "$(grep -v '"meetsFloor":true' "$tmp/tolerance")" "$(cat "$tmp/err")"

python3 scripts/levelpack/report.py --check --tolerances "$tmp/tolerance" 2>"$tmp/err" ||
  fail "$(cat "$tmp/err")"

finish "pack fairness: $count levels without warnings, each stored shot above its floor, docs true"
