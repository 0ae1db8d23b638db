#!/usr/bin/env bash
# CPU share of windows that stand still, each beside an empty 60 fps loop running at the same
# time on the same display, so that both see the same machine.
#
# For each case the empty loop (bench/empty_window.cpp, --frames 0) and the program start
# together, each on a virtual display of its own (a window that loses the focus to the other
# would wait, as the game does behind another window); after a second to settle, the user and system time of each process (every thread,
# from /proc/PID/stat) over the same SECONDS of wall time gives its share of one core. Cases:
#   home          the game's home screen, animated (the character, the play button's pulse)
#   level         the game on a level that stands still (GAME_ARGS, default --level 1), from a
#                 data folder whose player has done the tutorial and seen every tip: on a fresh
#                 folder level 1 shows the tutorial's hand, which moves for as long as it is up
#   hidden        the same game with its window unmapped, which should cost close to nothing;
#                 it must come back: its window is mapped again and it runs on to its limit
#   editor        the level editor with a level open, nothing moving
# Each line gives the program's share, the empty loop's beside it, and the difference.
#
# Usage: bench/idle_cpu.sh [-s SECONDS] [-b BIN_DIR] [-c CASES] [-- GAME_ARGS...]
#   CASES  a comma-separated list of the cases above (default all of them)
# Needs xvfb-run and xdotool without a DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=5
bin=build-release/bin
cases=home,level,hidden,editor
while [[ $# -gt 0 ]]; do
  case "$1" in
    -s) secs=$2; shift 2 ;;
    -b) bin=$2; shift 2 ;;
    -c) cases=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [-s SECONDS] [-b BIN_DIR] [-c CASES] [-- GAME_ARGS...]" >&2; exit 2 ;;
  esac
done
game_args=("$@")
[[ ${#game_args[@]} -gt 0 ]] || game_args=(--level 1)
for p in empty_window bantovelle bantovelle-editor; do
  [[ -x "$bin/$p" ]] || { echo "$bin/$p is missing: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
done
if [[ ! -e /dev/snd ]]; then export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"; fi
if [[ -z "${DISPLAY:-}" && -z "${IDLE_CPU_INNER:-}" ]]; then
  IDLE_CPU_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1000x24" "$0" -s "$secs" -b "$bin" -c "$cases" -- "${game_args[@]}"
fi
data=$(mktemp -d)
pids=()
xvfb=
cleanup() {
  local p
  for p in "${pids[@]}" $xvfb; do kill "$p" 2>/dev/null || true; done
  rm -rf "$data"
}
trap cleanup EXIT
# The empty loop's display: the first free number from 200 up.
command -v Xvfb >/dev/null || { echo "no Xvfb (apt-get install xvfb)" >&2; exit 1; }
for ((d = 200; d < 300; d++)); do
  [[ -e /tmp/.X$d-lock || -e /tmp/.X11-unix/X$d ]] && continue
  Xvfb ":$d" -screen 0 540x960x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
  for ((w = 0; w < 50; w++)); do [[ -e /tmp/.X11-unix/X$d ]] && break; sleep 0.1; done
  [[ -e /tmp/.X11-unix/X$d ]] && break
  kill "$xvfb" 2>/dev/null || true
  xvfb=
done
[[ -n "$xvfb" ]] || { echo "cannot start a virtual display for the empty loop" >&2; exit 1; }
empty_display=":$d"
export BANTOVELLE_DATA_DIR="$data"
hz=$(getconf CLK_TCK)

# Clock ticks of user + system time of process $1 so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# "GAME EMPTY": percent of one core that processes $1 and $2 take over the same $secs seconds.
shares() {
  local a1 a2 b1 b2
  a1=$(ticks "$1") a2=$(ticks "$2")
  sleep "$secs"
  b1=$(ticks "$1") b2=$(ticks "$2")
  awk -v a1="$a1" -v b1="$b1" -v a2="$a2" -v b2="$b2" -v hz="$hz" -v s="$secs" \
    'BEGIN {printf "%.1f %.1f\n", 100 * (b1 - a1) / hz / s, 100 * (b2 - a2) / hz / s}'
}
report() {
  local label=$1 game=$2 empty=$3
  awk -v l="$label" -v g="$game" -v e="$empty" \
    'BEGIN {printf "%-22s %6.1f %% of a core, empty loop beside it %5.1f %%, difference %+6.1f points\n", l ":", g, e, g - e}'
}
# Starts the empty loop beside program "$@" (its pid in $program), both in the background.
start_pair() {
  DISPLAY=$empty_display "$bin/empty_window" --frames 0 & empty=$!
  "$@" >/dev/null 2>&1 & program=$!
  pids=("$empty" "$program")
  sleep 1
}
stop_pair() {
  kill "$empty" "$program" 2>/dev/null || true
  wait "$empty" "$program" 2>/dev/null || true
  pids=()
}
has() { [[ ",$cases," == *",$1,"* ]]; }

if has home; then
  start_pair "$bin/bantovelle" --frames $(((2 + secs) * 60))
  sleep 1  # the entrance is over
  read -r g e < <(shares "$program" "$empty")
  report "game, home screen" "$g" "$e"
  stop_pair
fi

if has level || has hidden; then
  # A player past the first minutes: no tutorial hand and no tip over the level.
  cat >"$data/prefs.json" <<'PREFS'
{
  "ZENDRIX_TIP_SHOWN_moving": 1,
  "ZENDRIX_TIP_SHOWN_obstacle": 1,
  "ZENDRIX_TIP_SHOWN_scaling": 1,
  "ZENDRIX_TIP_SHOWN_turning": 1,
  "ZENDRIX_TUTORIAL_DONE": 1
}
PREFS
  # Long enough for every measure; it ends by itself, so that it must have come back.
  start_pair "$bin/bantovelle" --frames $(((4 + 3 * secs) * 60)) "${game_args[@]}"
  if has level; then
    read -r g e < <(shares "$program" "$empty")
    report "game, level standing" "$g" "$e"
  fi
  if has hidden; then
    window=$(xdotool search --pid "$program" | head -1)
    xdotool windowunmap "$window"
    sleep 0.5
    read -r g e < <(shares "$program" "$empty")
    report "game, window hidden" "$g" "$e"
    xdotool windowmap "$window"
    sleep 0.5
    read -r g e < <(shares "$program" "$empty")
    report "game, shown again" "$g" "$e"
    kill "$empty" 2>/dev/null || true
    if timeout 60 tail --pid="$program" -f /dev/null; then echo "game ran on to its frame limit and closed"; fi
  fi
  stop_pair
fi

if has editor; then
  # A copy of the levels, so that nothing the editor might write lands in the project.
  mkdir -p "$data/project/Assets/_Bantovelle"
  cp -r Assets/_Bantovelle/Resources "$data/project/Assets/_Bantovelle/"
  start_pair "$bin/bantovelle-editor" --project "$data/project" --open 6
  sleep 1
  read -r g e < <(shares "$program" "$empty")
  report "editor, standing still" "$g" "$e"
  stop_pair
fi
