#!/usr/bin/env bash
# Start-up of the game against an empty SDL2 window, side by side on one display: from the
# start of the program to its first frame on the screen, and the memory it holds then.
#
# Each run starts a program and lets it present its first frame and exit: `empty_window`
# (bench/empty_window.cpp: a 405 x 720 window, a renderer, one frame) and `bantovelle --frames
# 1` (the home screen, or what GAME_ARGS ask for). The probe bench/first_frame_probe.c, loaded
# into both alike, notes when the first SDL_RenderPresent returns and the resident memory then;
# the time from the start to then is the figure. The time to the program's exit is shown
# beside it. The game starts two ways:
#   first  a first-ever start: a new, empty data folder every run (nothing kept yet)
#   used   a start with a used data folder, which an untimed first start that ran a few frames
#          filled, as a player's first start does (the sounds, the font's files)
# Every round runs the three (empty window, first, used) in an order that turns by one each
# round, after one untimed warm-up of each; the medians and their ratios to the empty window's
# are printed at the end.
#
# Usage: bench/startup_ratio.sh [-n RUNS] [-b BIN_DIR] [-- GAME_ARGS...]
#   RUNS     rounds (default 11)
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
used="$work/used"
mkdir -p "$used"

# "FRAME_US EXIT_US RSS_KB" of one run of "$@": microseconds from the start to its first
# frame and to its exit, and its resident memory at the first frame.
timed() {
  local t0 t1 shown rss
  rm -f "$work/shown"
  t0=$(date +%s%N)
  FIRST_FRAME_FILE="$work/shown" LD_PRELOAD="$probe" "$@" >/dev/null 2>"$work/err" ||
    { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  t1=$(date +%s%N)
  read -r shown rss <"$work/shown" || { echo "no frame shown: $*" >&2; exit 1; }
  echo "$(((shown - t0) / 1000)) $(((t1 - t0) / 1000)) $rss"
}
empty() { timed "$bin/empty_window"; }
first() {
  local folder
  folder=$(mktemp -d "$work/first.XXXXXX")
  BANTOVELLE_DATA_DIR="$folder" timed "$bin/bantovelle" --frames 1 "${game_args[@]}"
  rm -rf "$folder"
}
used() { BANTOVELLE_DATA_DIR="$used" timed "$bin/bantovelle" --frames 1 "${game_args[@]}"; }
median() { sort -n | awk '{v[NR] = $1} END {m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2}'; }
game_args=("$@")

empty >/dev/null
first >/dev/null
# The used folder's first start runs a few frames, so that the game keeps what it keeps.
BANTOVELLE_DATA_DIR="$used" timed "$bin/bantovelle" --frames 3 "${game_args[@]}" >/dev/null
sleep 1  # what the first start keeps is written beside its frames
used >/dev/null

declare -A frame_all exit_all rss_all
order=(empty first used)
printf "%5s %-6s %10s %10s %9s %7s\n" round start "frame ms" "exit ms" "rss MB" ratio
for ((i = 1; i <= runs; i++)); do
  declare -A frame_now=() exit_now=() rss_now=()
  for ((k = 0; k < 3; k++)); do
    kind=${order[(i + k) % 3]}
    read -r f e r < <("$kind")
    frame_now[$kind]=$f exit_now[$kind]=$e rss_now[$kind]=$r
    frame_all[$kind]+="$f "
    exit_all[$kind]+="$e "
    rss_all[$kind]+="$r "
  done
  for kind in empty first used; do
    awk -v i="$i" -v k="$kind" -v f="${frame_now[$kind]}" -v x="${exit_now[$kind]}" \
      -v r="${rss_now[$kind]}" -v e="${frame_now[empty]}" \
      'BEGIN {printf "%5d %-6s %10.2f %10.2f %9.1f %7.3f\n", i, k, f / 1000, x / 1000, r / 1024, f / e}'
  done
done

med() { tr ' ' '\n' <<<"$1" | grep . | median; }
ef=$(med "${frame_all[empty]}") ee=$(med "${exit_all[empty]}") er=$(med "${rss_all[empty]}")
for kind in first used; do
  gf=$(med "${frame_all[$kind]}") ge=$(med "${exit_all[$kind]}") gr=$(med "${rss_all[$kind]}")
  label=$([[ $kind == first ]] && echo "first-ever start (new data folder)" || echo "start with a used data folder")
  awk -v l="$label" -v n="$runs" -v ef="$ef" -v gf="$gf" -v ee="$ee" -v ge="$ge" -v er="$er" -v gr="$gr" 'BEGIN {
    printf "%s, median of %d:\n", l, n
    printf "  to the first frame: empty window %.2f ms, game %.2f ms, ratio %.3f\n", ef / 1000, gf / 1000, gf / ef
    printf "  to the exit:        empty window %.2f ms, game %.2f ms, ratio %.3f\n", ee / 1000, ge / 1000, ge / ee
    printf "  resident memory at the first frame: empty window %.1f MB, game %.1f MB, ratio %.3f\n", er / 1024, gr / 1024, gr / er
  }'
done
