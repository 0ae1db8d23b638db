#!/usr/bin/env bash
# Start-up of the game against an empty SDL2 window, side by side on one display.
#
# Each run starts a program, lets it present its first frame and exit, and takes the wall time
# from start to exit: `empty_window` (bench/empty_window.cpp: a 405 x 720 window, a renderer,
# one frame) and `bantovelle --frames 1` (the home screen, or what ARGS ask for). The two
# alternate, the one that goes first swapping every run, after one untimed warm-up each; the
# medians and their ratio are printed at the end.
#
# Usage: bench/startup_ratio.sh [-n RUNS] [-b BIN_DIR] [-- GAME_ARGS...]
#   RUNS     timed runs of each program (default 11)
#   BIN_DIR  where both programs are (default build-release/bin; build with the release preset)
# Without a DISPLAY it starts a virtual one (xvfb-run, from the xvfb package). The audio driver
# is SDL's default unless SDL_AUDIODRIVER says otherwise (dummy on a machine without a card).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=11
bin=build-release/bin
while [[ $# -gt 0 ]]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    -b) bin=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [-n RUNS] [-b BIN_DIR] [-- GAME_ARGS...]" >&2; exit 2 ;;
  esac
done
for p in empty_window bantovelle; do
  [[ -x "$bin/$p" ]] || { echo "$bin/$p is missing: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
done
if [[ ! -e /dev/snd ]]; then export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"; fi

if [[ -z "${DISPLAY:-}" && -z "${STARTUP_RATIO_INNER:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run (apt-get install xvfb)" >&2; exit 1; }
  STARTUP_RATIO_INNER=1 exec xvfb-run -a -s "-screen 0 540x960x24" "$0" -n "$runs" -b "$bin" -- "$@"
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export BANTOVELLE_DATA_DIR="$data"

# Milliseconds from start to exit of one run of "$@".
timed() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>"$data/err" || { echo "failed: $*" >&2; cat "$data/err" >&2; exit 1; }
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}
empty() { timed "$bin/empty_window"; }
game() { timed "$bin/bantovelle" --frames 1 "$@"; }
median() { sort -n | awk '{v[NR] = $1} END {m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2}'; }

empty >/dev/null
game "$@" >/dev/null
e_all=() g_all=()
printf "%4s %12s %12s %7s\n" run "empty ms" "game ms" ratio
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    e=$(empty)
    g=$(game "$@")
  else
    g=$(game "$@")
    e=$(empty)
  fi
  e_all+=("$e") g_all+=("$g")
  awk -v i="$i" -v e="$e" -v g="$g" 'BEGIN {printf "%4d %12.2f %12.2f %7.3f\n", i, e / 1000, g / 1000, g / e}'
done
em=$(printf "%s\n" "${e_all[@]}" | median)
gm=$(printf "%s\n" "${g_all[@]}" | median)
awk -v e="$em" -v g="$gm" -v n="$runs" 'BEGIN {
  printf "median of %d: empty window %.2f ms, game %.2f ms, ratio %.3f\n", n, e / 1000, g / 1000, g / e
}'
