#!/usr/bin/env bash
# Whole attempts headless, as a batch of them runs: the pack's stored shots played end to end,
# one process a level (`bantovelle --headless --level N --replay Assets/_Bantovelle/Solutions/
# N.replay`), one after another on one core, in a data folder of their own that the first pass
# fills as a player's first run would. Each pass times all of the levels; the figure is the
# frames the runs stepped over the wall time they took, start-up and exit included, for the
# median pass.
#
# Usage: bench/pack_replays.sh [-n PASSES] [-b BIN_DIR] [-c CORE]
#   PASSES  timed passes over the pack (default 3), after one untimed
#   BIN_DIR where bantovelle is (default build-release/bin)
#   CORE    the core the runs are held to (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
passes=3
bin=build-release/bin
core=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    -n) passes=$2; shift 2 ;;
    -b) bin=$2; shift 2 ;;
    -c) core=$2; shift 2 ;;
    *) echo "usage: $0 [-n PASSES] [-b BIN_DIR] [-c CORE]" >&2; exit 2 ;;
  esac
done
[[ -x "$bin/bantovelle" ]] || { echo "$bin/bantovelle is missing: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
levels=()
for f in Assets/_Bantovelle/Solutions/*.replay; do
  n=${f##*/}
  levels+=("${n%.replay}")
done
mapfile -t levels < <(printf '%s\n' "${levels[@]}" | sort -n)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export BANTOVELLE_DATA_DIR="$data"

# Frames stepped by the whole pack (from the runs' logs), each run checked to complete its level.
frames=0
for n in "${levels[@]}"; do
  log=$("$bin/bantovelle" --headless --level "$n" --replay "Assets/_Bantovelle/Solutions/$n.replay")
  grep -q '"Ingame_CompletedLevel"' <<<"$log" ||
    { echo "level $n: the stored shot did not complete it" >&2; exit 1; }
  last=$(tail -1 <<<"$log" | sed 's/^{"frame":\([0-9]*\).*/\1/')
  frames=$((frames + last + 1))
done

pass() {
  local t0 t1 n
  t0=$(date +%s%N)
  for n in "${levels[@]}"; do
    taskset -c "$core" "$bin/bantovelle" --headless --level "$n" \
      --replay "Assets/_Bantovelle/Solutions/$n.replay" >/dev/null
  done
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}
times=()
for ((i = 1; i <= passes; i++)); do
  us=$(pass)
  times+=("$us")
  awk -v i="$i" -v us="$us" -v f="$frames" -v r="${#levels[@]}" 'BEGIN {
    printf "pass %d: %.0f ms, %.2f ms a run, %.0f frames a second\n", i, us / 1000, us / 1000 / r, f / (us / 1e6)
  }'
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
awk -v us="$median" -v f="$frames" -v r="${#levels[@]}" -v p="$passes" 'BEGIN {
  printf "median of %d passes: %d runs, %d frames, %.2f ms a run, %.0f frames a second on one core\n", p, r, f, us / 1000 / r, f / (us / 1e6)
}'
