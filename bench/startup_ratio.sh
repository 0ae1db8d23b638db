#!/usr/bin/env bash
# Start-up of the game against an empty SDL2 window, side by side on one display: from the
# start of the program to its first frame on the screen.
#
# Each run starts a program and lets it present its first frame and exit: `empty_window`
# (bench/empty_window.cpp: a 405 x 720 window, a renderer, one frame) and `bantovelle --frames
# 1` (the home screen, or what ARGS ask for). The probe bench/first_frame_probe.c, loaded into
# both alike, notes when the first SDL_RenderPresent returns; the time from the start to then
# is the figure. The time to the program's exit is shown beside it. The two alternate, the one
# that goes first swapping every run, after one untimed warm-up each; the medians and their
# ratios are printed at the end. The game's warm-up is its first start in a fresh data folder
# and runs a few frames, as a player's first start does, so that the game keeps what it looks
# up at start (the font's files): the timed runs are the starts after.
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
for p in empty_window bantovelle first_frame_probe.so; do
  [[ -e "$bin/$p" ]] || { echo "$bin/$p is missing: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
done
probe=$(cd "$bin" && pwd)/first_frame_probe.so
if [[ ! -e /dev/snd ]]; then export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"; fi

if [[ -z "${DISPLAY:-}" && -z "${STARTUP_RATIO_INNER:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run (apt-get install xvfb)" >&2; exit 1; }
  STARTUP_RATIO_INNER=1 exec xvfb-run -a -s "-screen 0 540x960x24" "$0" -n "$runs" -b "$bin" -- "$@"
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export BANTOVELLE_DATA_DIR="$data"

# Microseconds from the start of one run of "$@" to its first frame, and to its exit.
timed() {
  local t0 t1 shown
  rm -f "$data/shown"
  t0=$(date +%s%N)
  FIRST_FRAME_FILE="$data/shown" LD_PRELOAD="$probe" "$@" >/dev/null 2>"$data/err" ||
    { echo "failed: $*" >&2; cat "$data/err" >&2; exit 1; }
  t1=$(date +%s%N)
  shown=$(cat "$data/shown" 2>/dev/null) || { echo "no frame shown: $*" >&2; exit 1; }
  echo "$(((shown - t0) / 1000)) $(((t1 - t0) / 1000))"
}
empty() { timed "$bin/empty_window"; }
game() { timed "$bin/bantovelle" --frames 1 "$@"; }
median() { sort -n | awk '{v[NR] = $1} END {m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2}'; }

empty >/dev/null
timed "$bin/bantovelle" --frames 3 "$@" >/dev/null
e_all=() g_all=() ee_all=() ge_all=()
printf "%4s %12s %12s %7s   %12s %12s %7s\n" run "empty frame" "game frame" ratio "empty exit" "game exit" ratio
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    read -r e ee < <(empty)
    read -r g ge < <(game "$@")
  else
    read -r g ge < <(game "$@")
    read -r e ee < <(empty)
  fi
  e_all+=("$e") g_all+=("$g") ee_all+=("$ee") ge_all+=("$ge")
  awk -v i="$i" -v e="$e" -v g="$g" -v ee="$ee" -v ge="$ge" 'BEGIN {
    printf "%4d %12.2f %12.2f %7.3f   %12.2f %12.2f %7.3f\n", i, e / 1000, g / 1000, g / e, ee / 1000, ge / 1000, ge / ee
  }'
done
em=$(printf "%s\n" "${e_all[@]}" | median)
gm=$(printf "%s\n" "${g_all[@]}" | median)
eem=$(printf "%s\n" "${ee_all[@]}" | median)
gem=$(printf "%s\n" "${ge_all[@]}" | median)
awk -v e="$eem" -v g="$gem" -v n="$runs" 'BEGIN {
  printf "median of %d to the exit: empty window %.2f ms, game %.2f ms, ratio %.3f\n", n, e / 1000, g / 1000, g / e
}'
awk -v e="$em" -v g="$gm" -v n="$runs" 'BEGIN {
  printf "median of %d to the first frame: empty window %.2f ms, game %.2f ms, ratio %.3f\n", n, e / 1000, g / 1000, g / e
}'
