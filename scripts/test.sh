#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
# Usage: scripts/test.sh [preset]   (default, asan, tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
source scripts/setup.sh
# Without a display or a sound card, SDL's dummy drivers stand in.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"; fi
if [[ ! -e /dev/snd ]]; then export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
