#!/usr/bin/env bash
# Every performance figure the README quotes, measured in one run on this machine, with what
# the machine is (its cores, its processor, how busy it was): the figures in the README are
# this script's output, and are to be replaced by a new run's, never edited by hand.
#
#   start-up       bench/startup_ratio.sh: first-ever and used-folder starts and the resident
#                  memory at the first frame, against an empty SDL2 window
#   idle           bench/idle_cpu.sh: the home screen, a standing level, a hidden window and
#                  the level editor, each beside an empty 60 fps loop
#   attempts       bench/pack_replays.sh (the pack's stored shots, one process each, one core)
#                  and attempt_bench (whole attempts in one process)
#   solver         solver_bench (placed shots a second, one core, rebuilds included) and the
#                  proof of the whole pack on two cores
#   bursts         hit_burst_bench: a flying frame drawn with a hit's burst of particles (and
#                  with a whole hit: particles, squash and "+10") against one without, and the
#                  heap allocations of each
#   web            bench/web_page.mjs: the page's sizes and its first frame in chromium (only
#                  when scripts/web.sh --build-only has built build-web/bin)
#
# Usage: bench/report.sh [-b BIN_DIR] [PART...]   (default every part; build the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build-release/bin
if [[ "${1:-}" == -b ]]; then bin=$2; shift 2; fi
parts=("$@")
((${#parts[@]})) || parts=(start-up idle attempts solver bursts web)
for p in bantovelle bantovelle-editor empty_window first_frame_probe.so solver_bench attempt_bench \
  hit_burst_bench; do
  [[ -e "$bin/$p" ]] || { echo "$bin/$p is missing: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
done
if [[ ! -e /dev/snd ]]; then export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"; fi
cores=$(nproc)
# Two cores for the measures that run on one or two, the last ones (the first is the busiest).
one=$((cores - 1))
two="$((cores > 1 ? cores - 2 : 0)),$one"

echo "# Performance report, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo "machine: $cores cores ($(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)), $(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo)"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

for part in "${parts[@]}"; do
  case "$part" in
    start-up)
      echo "## Start-up (bench/startup_ratio.sh)"
      bench/startup_ratio.sh -b "$bin" | sed -n '/^first-ever/,$p'
      ;;
    idle)
      echo "## Idle CPU (bench/idle_cpu.sh)"
      bench/idle_cpu.sh -b "$bin"
      ;;
    attempts)
      echo "## Whole attempts headless"
      echo "bench/pack_replays.sh, one process a level, on core $one:"
      bench/pack_replays.sh -b "$bin" -c "$one" | tail -1
      echo "attempt_bench, the pack's attempts in one process, on core $one:"
      taskset -c "$one" "$bin/attempt_bench" --benchmark_min_time=3 2>/dev/null | grep '^BM_'
      ;;
    solver)
      echo "## Solver"
      echo "solver_bench on core $one (placed shots a second, rebuilds included):"
      taskset -c "$one" "$bin/solver_bench" 2>/dev/null | grep '^BM_'
      echo "the whole pack proved on cores $two (bantovelle-editor solve 1..60 --jobs 2):"
      t0=$(date +%s%N)
      taskset -c "$two" "$bin/bantovelle-editor" solve $(seq 1 60) --jobs 2 >/dev/null
      t1=$(date +%s%N)
      awk -v ns=$((t1 - t0)) 'BEGIN {printf "  %.1f s\n", ns / 1e9}'
      ;;
    bursts)
      echo "## A hit's burst (hit_burst_bench, medians of 7, on core $one)"
      BANTOVELLE_SOURCE_DIR="$PWD" taskset -c "$one" "$bin/hit_burst_bench" --benchmark_repetitions=7 \
        --benchmark_report_aggregates_only=true --benchmark_filter='FlightFrame/|FlightStep' \
        2>/dev/null | grep '_median'
      ;;
    web)
      echo "## The browser build (bench/web_page.mjs)"
      if [[ -f build-web/bin/index.html && -d tests/web/node_modules ]]; then
        node bench/web_page.mjs 9
      else
        echo "  not measured: build it with scripts/web.sh --test first"
      fi
      ;;
    *) echo "bench/report.sh: no part named $part" >&2; exit 2 ;;
  esac
  echo
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
