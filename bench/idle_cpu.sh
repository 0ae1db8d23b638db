#!/usr/bin/env bash
# CPU share of a window that stands still, against an empty 60 fps loop, on one display.
#
# Each program runs in the window for a while; after a second to settle, the user and system
# time of the process (every thread, from /proc/PID/stat) over SECONDS of wall time gives its
# share of one core. Measured: the empty loop (bench/empty_window.cpp, --frames 0), the game on
# a level that stands still (GAME_ARGS, default --level 1), and the game with its window
# unmapped (hidden), which should cost close to nothing. The game must come back after that:
# its window is mapped again and it has to run on to its frame limit.
#
# Usage: bench/idle_cpu.sh [-s SECONDS] [-b BIN_DIR] [-- GAME_ARGS...]
# Needs xvfb-run and xdotool without a DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=5
bin=build-release/bin
while [[ $# -gt 0 ]]; do
  case "$1" in
    -s) secs=$2; shift 2 ;;
    -b) bin=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [-s SECONDS] [-b BIN_DIR] [-- GAME_ARGS...]" >&2; exit 2 ;;
  esac
done
game_args=("$@")
[[ ${#game_args[@]} -gt 0 ]] || game_args=(--level 1)
if [[ ! -e /dev/snd ]]; then export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"; fi
if [[ -z "${DISPLAY:-}" && -z "${IDLE_CPU_INNER:-}" ]]; then
  IDLE_CPU_INNER=1 exec xvfb-run -a -s "-screen 0 540x960x24" "$0" -s "$secs" -b "$bin" -- "${game_args[@]}"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export BANTOVELLE_DATA_DIR="$data"
hz=$(getconf CLK_TCK)

# Clock ticks of user + system time of process $1 so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core that process $1 takes over $secs seconds.
share() {
  local a b
  a=$(ticks "$1")
  sleep "$secs"
  b=$(ticks "$1")
  awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$secs" 'BEGIN {printf "%.1f", 100 * (b - a) / hz / s}'
}

"$bin/empty_window" --frames 0 & pid=$!
sleep 1
echo "empty 60 fps loop:        $(share $pid) % of a core"
kill $pid; wait $pid 2>/dev/null || true

# Long enough for all three measures; it ends by itself, so that it must have come back.
frames=$(((4 + 3 * secs) * 60))
"$bin/bantovelle" --frames "$frames" "${game_args[@]}" >/dev/null 2>&1 & pid=$!
sleep 1
echo "game, level standing:     $(share $pid) % of a core"
window=$(xdotool search --pid $pid | head -1)
xdotool windowunmap "$window"
sleep 0.5
echo "game, window hidden:      $(share $pid) % of a core"
xdotool windowmap "$window"
sleep 0.5
echo "game, shown again:        $(share $pid) % of a core"
if timeout 60 tail --pid=$pid -f /dev/null; then echo "game ran on to its frame limit and closed"; fi
