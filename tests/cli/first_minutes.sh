#!/usr/bin/env bash
# The first minutes of a new player, replayed headless: slips of the finger and presses that
# must never place or launch the ball.
set -u
bin="$1/bantovelle"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
export BANTOVELLE_DATA_DIR="$tmp/data"
replays=tests/fixtures/replays
program=("$bin" --headless)
resources=tests/fixtures/starter

# A wiggle, an aim taken back into the dead zone, presses outside the screen, on the banner,
# on a reflect object and on the pause button: not one launches; then a real shot does.
run slips 0 --prefs memory --level 1 --ads ready --replay "$replays/level1_slips.replay" --frames 300
count slips '"event":"launch"' 1
has slips '{"frame":262,"event":"launch","x":0,"y":-3,"dx":0,"dy":-1,"moves_left":2}'
has slips '{"frame":160,"event":"place_refused","x":2.9,"y":0,"reason":"outside"}'
has slips '{"frame":170,"event":"place_refused","x":0,"y":5.3,"reason":"outside"}'
has slips '{"frame":180,"event":"place_refused","x":1.5,"y":4.6000004,"reason":"banner"}'
has slips '{"frame":190,"event":"place_refused","x":0,"y":2,"reason":"object"}'
has slips '{"frame":190,"event":"sound","clip":"refused"}'
has slips '"frame":200,"event":"place_refused","x":-2.28125,"y":3.8359375,"reason":"button"}'
# Only the press on the object is answered with the sound; a press the pause view takes is
# never the field's.
count slips '"clip":"refused"' 1
count slips '"event":"place_refused"' 5

finish
